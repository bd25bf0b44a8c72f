#include "scenes/ScreensBuilder.h"

#include <array>
#include <string>

#include "kinds/SoldierKind.h"
#include "kinds/TextKeys.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "scenes/GameSceneContext.h"
#include "scenes/PauseScreenBuilder.h"
#include "scenes/UIElements.h"
#include "ui/ChooseBonusButton.h"
#include "ui/ChooseBonusPanel.h"
#include "ui/FirstMatchGuide.h"
#include "ui/GameHudUI.h"
#include "ui/GameOverTitle.h"
#include "ui/GameOverUI.h"
#include "ui/GameUIManager.h"
#include "ui/HandedPlacement.h"
#include "ui/HudProgress.h"
#include "ui/LocalizedText.h"
#include "ui/LossMoment.h"
#include "ui/SceneLoader.h"
#include "ui/TowerDanger.h"
#include "ui/UIFadeTransition.h"
#include "ui/UIHudBonusCount.h"
#include "ui/UIZoomTransition.h"
#include "ui/WeaponPanel.h"
#include "ui/WeaponPanelButton.h"
#include "ui/WindIndicator.h"

namespace {
// Canvas sorting: the match interface, then the scene cover (the advert goes above both).
constexpr int kCoverSortingOrder = 5000;

// The softer text colour of the style sheet, for the lesser lines.
const Color kInkSoft = Color::Hex("#7a5f3f");

// HUD band: the experience bar across the top, the counters and the clock under it.
constexpr float kHudMargin = 12;
constexpr float kHudRowTop = 50;
constexpr float kHudBoxH = 52;
constexpr float kCounterW = 128;
constexpr float kCounterGap = 8;
constexpr int kCounterCount = 3;
constexpr float kClockW = 150;
// Second row: the wave box left of the pause button (64 wide, under the clock), the
// wind arrow under the experience bar's middle.
constexpr float kProgressTop = 108, kProgressW = 250, kProgressH = 44;
constexpr float kProgressRight = 12 + 64 + 10;
constexpr float kLevelW = 120, kLevelInset = 10;
constexpr Vec2 kWindSize{96, 48};
constexpr float kWindTop = 112;

// Bonus cards (the "bonusbutton" sprite's layout, pixels from its top-left).
constexpr float kCardW = 170, kCardH = 290, kCardGap = 8;
constexpr float kCardScale = 1.2f;
constexpr float kCardsY = -36;
constexpr float kCardIconX = 85, kCardIconY = 72;
// The description's inset from the card's inner frame, each side.
constexpr float kCardPad = 10;
constexpr float kStarSize = 30, kStarPitch = 36, kStarY = 263;

// Weapon panel: 80 px slots on a 90 px pitch, 10 px in from the frame's edge.
constexpr float kSlot = 80, kSlotPitch = 90, kSlotMargin = 10;
// Its top edge sits just under the tower top (345 reference pixels above the centre).
constexpr float kWeaponPanelTop = 318;

// Results panel ("resultpanel", 540 x 520): two wells and the button space under them.
constexpr float kResultW = 540, kResultH = 520;
constexpr float kResultCentreY = -80;
// The title (160 high) starts just clear of the panel's top and rises one world unit (100
// reference pixels), ending under the HUD's clock.
constexpr float kTitleH = 160, kTitleGap = 8;
constexpr float kTitleStartY = kResultCentreY + kResultH / 2 + kTitleGap + kTitleH / 2;
// Play Again and Home side by side in the space under the wells (y 380 to 500).
constexpr Vec2 kResultButtonSize{220, 80};
constexpr float kResultButtonX = 125, kResultButtonY = 440;
const Color kRecordGold = Color::Hex("#ffcc33");
// How the match went, in a box just under the results panel: three figures over a row of
// the eight enemy kinds, each with its count.
constexpr float kFiguresH = 220, kFiguresGap = 12;
constexpr float kFiguresCentreY = kResultCentreY - kResultH / 2 - kFiguresGap - kFiguresH / 2;
constexpr float kFigureW = kResultW / 4;  // wave, level, throws, coins
// "New record!" in the space between the panel's top and the risen title.
constexpr float kNewRecordY = kResultCentreY + kResultH / 2 + 54;
constexpr Vec2 kNewRecordSize{500, 84};
constexpr float kKindPitch = kResultW / kSoldierKinds;
// A picture of each enemy kind, in SoldierKind order.
constexpr std::array<const char*, kSoldierKinds> kKindIcons = {
    "soldier_rest",     "armor_rest",       "fullarmor_rest",    "heavyhelmet",
    "fastsoldier_rest", "leapsoldier_rest", "sorcerer1_stand_l", "sorcerer2_stand"};

// First-match guidance over the middle of the field: the words, and the hand beside them.
constexpr float kGuideTextY = -40;
constexpr Vec2 kGuideHandPos{60, -150};
// The rule, over a light dim that takes the closing tap: high on the field, clear of the first
// soldier climbing from the foot of the tower; its ring is moved onto that soldier.
constexpr float kRuleTextY = 200;
constexpr Vec2 kRuleBoxSize{580, 230};
constexpr Vec2 kRuleRingSize{110, 130};

// An element placed by a sprite's own layout: x and y in pixels from the parent's top-left.
Node* InSprite(const std::string& sName, Transform* pParent, float x, float y, float w, float h) {
    return UIElements::Element(sName, pParent, {0, 1}, {0, 1}, {x, -y}, {w, h});
}

// An element centred on a point of the parent's sprite layout.
Node* CentredInSprite(const std::string& sName, Transform* pParent, float cx, float cy, Vec2 size) {
    return UIElements::Element(sName, pParent, {0, 1}, {0.5f, 0.5f}, {cx, -cy}, size);
}

// ---- HUD ---------------------------------------------------------------------------------

UIHudBonusCount* BuildCounter(Transform* pHud, int i) {
    const float x = kHudMargin + i * (kCounterW + kCounterGap);
    Node* box = UIElements::Element("BonusCount" + std::to_string(i), pHud, {0, 1}, {0, 1},
                                    {x, -kHudRowTop}, {kCounterW, kHudBoxH});
    UIElements::AddImage(box, "hudpanel", true);
    auto* counter = box->AddComponent<UIHudBonusCount>();
    Node* icon =
        UIElements::Element("Icon", &box->transform, {0, 0.5f}, {0.5f, 0.5f}, {32, 0}, {48, 48});
    counter->m_icon = UIElements::AddImage(icon, nullptr);
    Node* label = InSprite("Count", &box->transform, 58, 0, kCounterW - 66, kHudBoxH);
    counter->m_text =
        UIElements::AddText(label, "", 28, UIElements::Ink(), TextAlign::MiddleCenter);
    counter->m_text->wrap = false;
    // Counters appear with the first pick.
    box->SetActive(false);
    return counter;
}

GameHudUI* BuildHud(Transform* pCanvas) {
    Node* hud = UIElements::FullScreen("GameHudUI", pCanvas);
    auto* ui = hud->AddComponent<GameHudUI>();

    Node* bar = UIElements::Element("ExpBar", &hud->transform, {0.5f, 1}, {0.5f, 1},
                                    {0, -kHudMargin}, {560, 28});
    UIElements::AddImage(bar, "expbar_bg", true);
    Node* fill = UIElements::Centred("Fill", &bar->transform, {0, 0}, {552, 20});
    Image* progress = UIElements::AddImage(fill, "expbar_fill");
    progress->type = Image::Type::Filled;
    progress->fillAmount = 0;
    ui->expProgress = progress;

    for (int i = 0; i < kCounterCount; ++i)
        ui->listHudBonusCount.push_back(BuildCounter(&hud->transform, i));

    Node* clock = UIElements::Element("Clock", &hud->transform, {1, 1}, {1, 1},
                                      {-kHudMargin, -kHudRowTop}, {kClockW, kHudBoxH});
    UIElements::AddImage(clock, "hudpanel", true);
    Node* icon =
        UIElements::Element("Icon", &clock->transform, {0, 0.5f}, {0.5f, 0.5f}, {30, 0}, {36, 36});
    UIElements::AddImage(icon, "clockicon");
    Node* time = InSprite("Time", &clock->transform, 52, 0, kClockW - 62, kHudBoxH);
    ui->timeText = UIElements::AddText(time, "0:00", 30, UIElements::Ink());
    ui->timeText->wrap = false;

    Node* progressRoot =
        UIElements::Element("Progress", &hud->transform, {1, 1}, {1, 1},
                            {-kProgressRight, -kProgressTop}, {kProgressW, kProgressH});
    auto* levelWave = progressRoot->AddComponent<HudProgress>();
    Node* box = UIElements::FullScreen("Box", &progressRoot->transform);
    UIElements::AddImage(box, "hudpanel", true);
    levelWave->box = box;
    // The level labels the experience bar it fills, at the bar's left end.
    levelWave->levelText =
        UIElements::AddOutlinedText(InSprite("Level", &bar->transform, kLevelInset, 0, kLevelW, 28),
                                    "", 22, TextAlign::MiddleLeft);
    levelWave->levelText->wrap = false;
    levelWave->waveText =
        UIElements::AddText(InSprite("Wave", &box->transform, 8, 0, kProgressW - 16, kProgressH),
                            "", 26, UIElements::Ink());
    levelWave->waveText->wrap = false;

    Node* wind = UIElements::Element("Wind", &hud->transform, {0.5f, 1}, {0.5f, 1},
                                     {-kProgressW / 2, -kWindTop}, kWindSize);
    auto* indicator = wind->AddComponent<WindIndicator>();
    Node* arrow = UIElements::Centred("Arrow", &wind->transform, {0, 0}, kWindSize);
    indicator->arrow = UIElements::AddImage(arrow, "windarrow");
    arrow->SetActive(false);
    return ui;
}

// ---- bonus choice ------------------------------------------------------------------------

ChooseBonusButton* BuildCard(Transform* pFrame, int i) {
    const float w = kCardW * kCardScale, h = kCardH * kCardScale;
    const float x = (i - 1) * (w + kCardGap);
    Node* card = UIElements::Centred("ChooseBtn" + std::to_string(i), pFrame, {x, kCardsY}, {w, h});
    UIElements::AddImage(card, "bonusbutton", true);
    auto* choice = card->AddComponent<ChooseBonusButton>();
    UIElements::AddButton(card, [choice] { choice->OnClick(); });

    // Placed by the sprite's own layout, drawn a little larger than its native size.
    Transform* c = &card->transform;
    auto at = [c](const char* sName, float fx, float fy, float fw, float fh) {
        return InSprite(sName, c, fx * kCardScale, fy * kCardScale, fw * kCardScale,
                        fh * kCardScale);
    };
    auto centred = [c](const std::string& sName, float fx, float fy, Vec2 size) {
        return CentredInSprite(sName, c, fx * kCardScale, fy * kCardScale, size);
    };
    choice->imgIcon =
        UIElements::AddImage(centred("Icon", kCardIconX, kCardIconY, {96, 96}), nullptr);
    // Padded clear of the frame like the description (a larger name stays inside it).
    choice->txtName = UIElements::AddText(at("Name", kCardPad, 129, kCardW - 2 * kCardPad, 24), "",
                                          20, UIElements::Ink());
    choice->txtName->wrap = false;
    // Down to the star band, padded clear of the frame: four lines at a size of 12 pixels or
    // more on a 390-pixel-wide phone.
    choice->txtDesc = UIElements::AddText(at("Desc", kCardPad, 148, kCardW - 2 * kCardPad, 98), "",
                                          20, kInkSoft, TextAlign::UpperCenter);
    choice->txtDesc->balanced = true;
    for (int k = 0; k < 3; ++k)
        choice->listStarIcons.push_back(UIElements::AddImage(
            centred("Star" + std::to_string(k), kCardW / 2 + (k - 1) * kStarPitch, kStarY,
                    {kStarSize, kStarSize}),
            "graystaricon"));
    Node* mark = centred("AD", kCardW - 24, 22, {40, 30});
    choice->imgAD = UIElements::AddImage(mark, "admark");
    mark->SetActive(false);
    return choice;
}

ChooseBonusPanel* BuildBonusPanel(Transform* pCanvas) {
    Node* root = UIElements::FullScreen("ChooseBonusPanel", pCanvas);
    // The dim catches every tap outside the cards while the match is paused.
    UIElements::AddDim(root, 0.62f);
    root->AddComponent<UiGroup>();
    root->AddComponent<UIFadeTransition>();
    auto* panel = root->AddComponent<ChooseBonusPanel>();

    Node* frame = UIElements::Centred("Frame", &root->transform, {0, 40},
                                      {3 * kCardW * kCardScale + 2 * kCardGap, 440});
    panel->transitionPanel = frame->AddComponent<UIZoomTransition>();
    Node* title =
        UIElements::Element("Title", &frame->transform, {0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 72});
    panel->textTitle = UIElements::AddOutlinedText(title, "", 44);
    panel->textTitle->wrap = false;
    for (int i = 0; i < 3; ++i)
        panel->listChooseBtn.push_back(BuildCard(&frame->transform, i));
    root->SetActive(false);
    return panel;
}

// ---- weapon panel ------------------------------------------------------------------------

WeaponPanelButton* BuildSlot(Transform* pPanel, int i) {
    Node* slot = InSprite("Slot" + std::to_string(i), pPanel, kSlotMargin,
                          kSlotMargin + kSlotPitch * i, kSlot, kSlot);
    // The frame draws the well; this picture takes the taps and shades the well while empty.
    UIElements::AddImage(slot, nullptr, true)->SetColor(Color::clear());
    auto* button = slot->AddComponent<WeaponPanelButton>();
    button->itemIndex = i;
    UIElements::AddButton(slot, [button] { button->OnClick(); });
    button->imgIcon = UIElements::AddImage(
        UIElements::Centred("Icon", &slot->transform, {0, 0}, {72, 72}), nullptr);
    button->txtCount = UIElements::AddOutlinedText(
        InSprite("Count", &slot->transform, 2, 50, kSlot - 6, 30), "", 24, TextAlign::MiddleRight);
    button->txtCount->wrap = false;
    // Slots beyond the frame appear as the Chest count grows.
    slot->SetActive(i == 0);
    return button;
}

WeaponPanel* BuildWeaponPanel(Transform* pCanvas) {
    Node* root = UIElements::Element("WeaponPanel", pCanvas, {0, 0.5f}, {0, 1},
                                     {8, kWeaponPanelTop}, {100, 100});
    UIElements::AddImage(root, "skillpanel1", true);
    auto* panel = root->AddComponent<WeaponPanel>();
    root->AddComponent<HandedPlacement>();
    for (int i = 0; i < WeaponPanel::kMaxSlots; ++i)
        panel->listButtons.push_back(BuildSlot(&root->transform, i));
    root->SetActive(false);
    return panel;
}

// ---- game over ---------------------------------------------------------------------------

void BuildFigures(Transform* pScreen, GameOverUI* screen) {
    Node* box =
        UIElements::Centred("Figures", pScreen, {0, kFiguresCentreY}, {kResultW, kFiguresH});
    UIElements::AddImage(box, "hudpanel");
    Transform* p = &box->transform;
    for (size_t i = 0; i < screen->m_txtFigures.size(); ++i) {
        const float x = kFigureW * static_cast<float>(i);
        screen->m_txtFigureTitles[i] = UIElements::AddText(
            InSprite("FigureTitle" + std::to_string(i), p, x, 12, kFigureW, 26), "", 22, kInkSoft);
        screen->m_txtFigures[i] =
            UIElements::AddText(InSprite("Figure" + std::to_string(i), p, x, 38, kFigureW, 44), "",
                                40, UIElements::Ink());
    }
    const float coinsX = kFigureW * static_cast<float>(screen->m_txtFigures.size());
    screen->m_txtCoinsTitle =
        UIElements::AddText(InSprite("CoinsTitle", p, coinsX, 12, kFigureW, 26), "", 22, kInkSoft);
    UIElements::AddImage(CentredInSprite("CoinIcon", p, coinsX + 26, 60, {30, 30}), "coin");
    screen->m_txtCoins = UIElements::AddText(
        InSprite("Coins", p, coinsX + 40, 38, kFigureW - 44, 44), "", 34, UIElements::Ink());
    screen->m_txtCoins->wrap = false;
    screen->m_txtCoinsTotal = UIElements::AddText(
        InSprite("CoinsTotal", p, coinsX - 10, 80, kFigureW - 10, 22), "", 20, kInkSoft);
    screen->m_txtCoinsTotal->wrap = false;
    screen->m_txtDefeatedTitle =
        UIElements::AddText(InSprite("DefeatedTitle", p, 0, 96, kResultW, 22), "", 20, kInkSoft);
    for (size_t i = 0; i < screen->m_txtDefeated.size(); ++i) {
        const float cx = kKindPitch * (static_cast<float>(i) + 0.5f);
        UIElements::AddImage(CentredInSprite("KindIcon" + std::to_string(i), p, cx, 140, {40, 40}),
                             kKindIcons[i]);
        screen->m_txtDefeated[i] = UIElements::AddText(
            CentredInSprite("Defeated" + std::to_string(i), p, cx, 176, {kKindPitch, 26}), "", 24,
            UIElements::Ink());
    }
}

UIFadeTransition* BuildResults(Transform* pScreen, GameOverUI* screen) {
    Node* root = UIElements::FullScreen("ResultPanel", pScreen);
    UIElements::AddDim(root, 0.45f);
    root->AddComponent<UiGroup>();
    auto* fade = root->AddComponent<UIFadeTransition>();

    Node* panel =
        UIElements::Centred("Panel", &root->transform, {0, kResultCentreY}, {kResultW, kResultH});
    UIElements::AddImage(panel, "resultpanel", true);
    Transform* p = &panel->transform;
    // Well one (44, 48, 452 x 150): this match's time, and under it the old best it beat.
    screen->m_txtTimeTitle =
        UIElements::AddText(InSprite("TimeTitle", p, 44, 56, 452, 40), "", 30, kInkSoft);
    screen->m_txtTime =
        UIElements::AddText(InSprite("Time", p, 44, 90, 452, 70), "", 64, UIElements::Ink());
    // Well two (44, 222, 452 x 150): the best record beside its badge.
    UIElements::AddImage(CentredInSprite("Badge", p, 112, 297, {80, 80}), "recordbadge");
    screen->m_txtRecord =
        UIElements::AddText(InSprite("Record", p, 160, 232, 320, 130), "", 36, UIElements::Ink());
    screen->m_txtOldBest =
        UIElements::AddText(InSprite("OldBest", p, 44, 162, 452, 30), "", 22, kInkSoft);
    // Over the panel when this match beats the best record: a line of its own, large.
    Node* newRecord =
        UIElements::Centred("NewRecord", &root->transform, {0, kNewRecordY}, kNewRecordSize);
    Text* newRecordText = UIElements::AddOutlinedText(newRecord, "", 58);
    newRecordText->wrap = false;
    newRecordText->outlineWidth = 4;
    newRecordText->SetColor(kRecordGold);
    screen->m_objNewRecord = newRecord;
    screen->m_txtNewRecord = newRecordText;
    newRecord->SetActive(false);

    Text* caption = nullptr;
    UIElements::CaptionedButton("PlayBtn", p, {-kResultButtonX, kResultH / 2 - kResultButtonY},
                                kResultButtonSize, "button", 32, &caption,
                                [screen] { screen->OnReplayBtnClick(); });
    screen->m_txtPlayBtn = caption;
    UIElements::CaptionedButton("HomeBtn", p, {kResultButtonX, kResultH / 2 - kResultButtonY},
                                kResultButtonSize, "button_blue", 32, &caption,
                                [screen] { screen->OnHomeBtnClick(); });
    screen->m_txtHomeBtn = caption;
    BuildFigures(&root->transform, screen);
    root->SetActive(false);
    return fade;
}

GameOverUI* BuildGameOver(Transform* pCanvas) {
    Node* root = UIElements::FullScreen("GameOverUI", pCanvas);
    auto* screen = root->AddComponent<GameOverUI>();
    // The results come first in the tree, so the title draws over them while it rises.
    screen->m_panel = BuildResults(&root->transform, screen);
    Node* title = UIElements::Centred("Title", &root->transform, {0, kTitleStartY}, {520, kTitleH});
    Image* image = UIElements::AddImage(title, "losetitle");
    screen->m_imgTitle = image;
    // The words sit on the ribbon's band, under the crown (both title sprites share the
    // layout: the band runs from y 60 to 120 at the middle of the 520 x 160 picture).
    screen->m_txtTitle = UIElements::AddOutlinedText(
        UIElements::Centred("Caption", &title->transform, {0, -12}, {400, 56}), "", 40);
    screen->m_txtTitle->wrap = false;
    auto* rise = title->AddComponent<GameOverTitle>();
    rise->m_img = image;
    rise->m_txtCaption = screen->m_txtTitle;
    root->SetActive(false);
    return screen;
}
// ---- first-match guidance ----------------------------------------------------------------

void BuildGuide(Transform* pCanvas) {
    Node* root = UIElements::FullScreen("FirstMatchGuide", pCanvas);
    auto* guide = root->AddComponent<FirstMatchGuide>();

    Node* tap = UIElements::FullScreen("ThrowHint", &root->transform);
    Text* tapText = UIElements::AddOutlinedText(
        UIElements::Centred("Text", &tap->transform, {0, kGuideTextY}, {560, 70}), "", 44);
    tapText->wrap = false;
    tapText->node().AddComponent<LocalizedText>()->m_sKey = TextKeys::HintTapToThrow;
    Node* hand = UIElements::Centred("Hand", &tap->transform, kGuideHandPos, {96, 120});
    UIElements::AddImage(hand, "handpointer");
    guide->throwHint = tap;
    guide->hand = hand;
    tap->SetActive(false);

    Node* gems = UIElements::Centred("GemHint", &root->transform, {0, kGuideTextY}, {560, 70});
    Text* gemText = UIElements::AddOutlinedText(gems, "", 44);
    gemText->wrap = false;
    gemText->SetColor(kRecordGold);
    gemText->node().AddComponent<LocalizedText>()->m_sKey = TextKeys::HintHitGems;
    guide->gemHint = gems;
    gems->SetActive(false);

    Node* rule = UIElements::FullScreen("RuleHint", &root->transform);
    UIElements::AddDim(rule, 0.4f);
    Node* ring = UIElements::Centred("Ring", &rule->transform, {0, 0}, kRuleRingSize);
    UIElements::AddImage(ring, "guidering");
    Node* box = UIElements::Centred("Box", &rule->transform, {0, kRuleTextY}, kRuleBoxSize);
    UIElements::AddImage(box, "panel_small");
    Text* ruleText =
        UIElements::AddText(UIElements::Centred("Text", &box->transform, {0, 30}, {520, 120}), "",
                            40, UIElements::Ink());
    ruleText->node().AddComponent<LocalizedText>()->m_sKey = TextKeys::HintStopSoldiers;
    Text* goOn =
        UIElements::AddText(UIElements::Centred("GoOn", &box->transform, {0, -70}, {520, 44}), "",
                            28, UIElements::Ink());
    goOn->wrap = false;
    goOn->node().AddComponent<LocalizedText>()->m_sKey = TextKeys::HintTapToGoOn;
    guide->ruleHint = rule;
    guide->ruleRing = ring;
    rule->SetActive(false);
}
}  // namespace

void ScreensBuilder::Build(GameSceneContext& ctx) {
    Node* root = UIElements::Canvas("Canvas", 0);
    auto* manager = root->AddComponent<GameUIManager>();
    Transform* canvas = &root->transform;

    manager->gameHudUI = BuildHud(canvas);
    manager->weaponPanel = BuildWeaponPanel(canvas);
    manager->chooseBonusPanel = BuildBonusPanel(canvas);
    manager->gameOverUI = BuildGameOver(canvas);
    BuildGuide(canvas);
    // The tower's warnings and the lost match's last moment, in every match.
    Node* watch = Node::Create("TowerWatch");
    watch->AddComponent<TowerDanger>();
    watch->AddComponent<LossMoment>();
    BuildSceneLoader();

    ctx.canvas = root;
    ctx.uiManager = manager;
    PauseScreenBuilder::Build(ctx);
}

SceneLoader* ScreensBuilder::BuildSceneLoader() {
    Node* root = UIElements::Canvas("SceneCover", kCoverSortingOrder);
    Node* cover = UIElements::FullScreen("Cover", &root->transform);
    // The scene starts covered; the cover never takes a tap, even while opaque.
    UIElements::AddImage(cover, "cover", false);
    cover->AddComponent<UiGroup>()->blocksRaycasts = false;
    return cover->AddComponent<SceneLoader>();
}
