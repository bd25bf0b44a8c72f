/*
 * Assembles a hidden panel from UIElements pieces and hands the widgets whose content changes to
 * an UpgradesPanel component, which is created first so that the button callbacks can hold its
 * pointer. Build makes the dim, the frame, the heading, one row per BonusType and the footer, then
 * switches the root off. Captions with a fixed wording get a LocalizedText key; coins, names,
 * stars, prices and status stay blank here and are reached through the component's fields.
 * BuildButton needs the pointer that Build returns, so Build has to run first.
 */
#include "scenes/UpgradesScreenBuilder.h"

#include <string>

#include "kinds/BonusType.h"
#include "kinds/TextKeys.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/UIElements.h"
#include "ui/LocalizedText.h"
#include "ui/UpgradesPanel.h"

namespace {
// Layout in canvas units from the panel's centre, y up: the title and the coins, eleven rows,
// the status line and Back, within the 1136 units of the shortest screen.
constexpr Vec2 kPanelSize{600, 1100};
constexpr float kTitleY = 490, kCoinsY = 430;
// The rows run down from 395: eleven of 74 end at 395 - 814 = -419, just above the status line,
// whose box starts at -428. A twelfth would reach -493 and cover both the status line and Back.
constexpr float kRowsTop = 395, kRowH = 74, kRowW = 560;
constexpr float kStatusY = -445;
constexpr float kBackY = -500;
constexpr Vec2 kBackSize{240, 80};
// Within a row, from its centre.
constexpr float kIconX = -246, kIconSize = 60;
constexpr float kTextX = -208;  // the name's and the next level's left edge
// Both widths are set by their neighbours: the name ends at -208 + 250 = 42, where the first star
// begins (56 - 14), and the next-level text ends at 122, short of the buy button's left edge at
// 135.
constexpr float kNameW = 250, kNextW = 330;
constexpr float kLineY = 17;  // the name above the middle, the next level below
constexpr float kStarX = 56, kStarPitch = 31, kStarSize = 28;
constexpr float kBuyX = 205;
constexpr Vec2 kBuySize{140, 60};
const Color kRowShade{0.36f, 0.25f, 0.12f, 0.07f};
const Color kStatusInk = Color::Hex("#b0302a");

void Localize(Text* text, const char* sKey) {
    text->node().AddComponent<LocalizedText>()->m_sKey = sKey;
}

// Elements are placed by their centre, so half the width is added to keep the left edge at kTextX
// whatever fW is: a width of 250 puts the centre at -83.
Text* LeftText(const std::string& sName, Transform* pRow, float fY, float fW, int iSize) {
    Node* at = UIElements::Centred(sName, pRow, {kTextX + fW / 2, fY}, {fW, 40});
    Text* text = UIElements::AddText(at, "", iSize, UIElements::Ink(), TextAlign::MiddleLeft);
    text->wrap = false;
    return text;
}

// The bonus id is also the row's position, counted from 0 at the top, and the argument its buy
// button passes on. The returned Row holds pointers to widgets that belong to the node tree under
// pPanel.
UpgradesPanel::Row BuildRow(Transform* pPanel, UpgradesPanel* panel, int iBonusID) {
    UpgradesPanel::Row row;
    // Centre of the row: id 0 lies at 395 - 37 = 358 and id 10 at 358 - 740 = -382. The element is
    // made 4 units lower than the pitch, which leaves a gap between neighbours.
    const float y = kRowsTop - kRowH / 2 - kRowH * static_cast<float>(iBonusID);
    Node* root =
        UIElements::Centred("Row" + std::to_string(iBonusID), pPanel, {0, y}, {kRowW, kRowH - 4});
    row.root = root;
    // Only even rows get a shade, so neighbouring rows can be told apart.
    if (iBonusID % 2 == 0)
        UIElements::AddImage(root, nullptr)->SetColor(kRowShade);
    Transform* r = &root->transform;
    row.icon = UIElements::AddImage(
        UIElements::Centred("Icon", r, {kIconX, 0}, {kIconSize, kIconSize}), nullptr);
    row.name = LeftText("Name", r, kLineY, kNameW, 27);
    for (int k = 0; k < UpgradesPanel::kStars; ++k)
        row.stars[static_cast<size_t>(k)] = UIElements::AddImage(
            UIElements::Centred("Star" + std::to_string(k), r,
                                {kStarX + kStarPitch * static_cast<float>(k), kLineY},
                                {kStarSize, kStarSize}),
            nullptr);
    row.next = LeftText("Next", r, -kLineY, kNextW, 22);

    // Only the button's picture takes taps; the coin is added without the raycast flag.
    Node* buy = UIElements::Centred("BuyButton", r, {kBuyX, 0}, kBuySize);
    UIElements::AddImage(buy, "button", true);
    row.buy = UIElements::AddButton(buy, [panel, iBonusID] { panel->OnBuyClick(iBonusID); });
    Node* coin = UIElements::Centred("Coin", &buy->transform, {-40, 3}, {30, 30});
    UIElements::AddImage(coin, "coin");
    row.priceCoin = coin;
    row.price = UIElements::AddOutlinedText(
        UIElements::Centred("Price", &buy->transform, {14, 3}, {84, 44}), "", 28);
    row.price->wrap = false;
    return row;
}
}  // namespace

UpgradesPanel* UpgradesScreenBuilder::Build(Transform* pCanvas) {
    Node* root = UIElements::FullScreen("UpgradesPanel", pCanvas);
    // The dim takes every tap meant for the title behind it.
    UIElements::AddDim(root, 0.6f);
    auto* upgrades = root->AddComponent<UpgradesPanel>();
    Node* panel = UIElements::Centred("Panel", &root->transform, {0, 0}, kPanelSize);
    UIElements::AddImage(panel, "panel", true);
    Transform* p = &panel->transform;

    Text* title =
        UIElements::AddText(UIElements::Centred("Title", p, {0, kTitleY}, {kPanelSize.x - 40, 70}),
                            "", 46, UIElements::Ink());
    title->wrap = false;
    Localize(title, TextKeys::Upgrades);
    UIElements::AddImage(UIElements::Centred("CoinIcon", p, {-36, kCoinsY}, {44, 44}), "coin");
    Node* coins = UIElements::Centred("Coins", p, {94, kCoinsY}, {200, 50});
    upgrades->coins = UIElements::AddText(coins, "", 38, UIElements::Ink(), TextAlign::MiddleLeft);
    upgrades->coins->wrap = false;

    // Rows are pushed in id order, so rows[id] is the row of that bonus.
    for (int id = 0; id < static_cast<int>(BonusType::Count); ++id)
        upgrades->rows.push_back(BuildRow(p, upgrades, id));

    upgrades->status = UIElements::AddText(
        UIElements::Centred("Status", p, {0, kStatusY}, {kRowW, 34}), "", 24, kStatusInk);
    upgrades->status->wrap = false;
    Text* back = nullptr;
    UIElements::CaptionedButton("BackButton", p, {0, kBackY}, kBackSize, "button_blue", 34, &back,
                                [upgrades] { upgrades->Close(); });
    Localize(back, TextKeys::UpgradesBack);
    // Switched off last, once the whole tree stands; the button made by BuildButton opens it.
    root->SetActive(false);
    return upgrades;
}

// The callback keeps pPanel as a plain pointer, so the panel has to live as long as the button can
// be clicked.
void UpgradesScreenBuilder::BuildButton(Transform* pParent, Vec2 pos, UpgradesPanel* pPanel) {
    Text* caption = nullptr;
    UIElements::CaptionedButton("UpgradesButton", pParent, pos, kBackSize, "button_blue", 34,
                                &caption, [pPanel] { pPanel->Open(); });
    Localize(caption, TextKeys::Upgrades);
}
