#include "scenes/TitleSceneBuilder.h"

#include <string>

#include "ads/AdManager.h"
#include "kinds/TextKeys.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/ScreensBuilder.h"
#include "scenes/SettingsScreenBuilder.h"
#include "scenes/UIElements.h"
#include "scenes/UpgradesScreenBuilder.h"
#include "ui/DataLoadNotice.h"
#include "ui/LocalizedText.h"
#include "ui/LoginScene.h"
#include "ui/SettingsPanel.h"
#include "ui/StoreNotice.h"
#include "ui/UpgradesPanel.h"

namespace {
// Layout in canvas units (reference pixels), from the screen's centre, y up.
constexpr Vec2 kTitlePos{0, 250};
constexpr Vec2 kTitleSize{520, 300};
constexpr Vec2 kStartPos{0, -170};
constexpr Vec2 kUpgradesPos{0, -280};
constexpr Vec2 kButtonSize{240, 80};
constexpr float kLanguageY = -455;
constexpr float kGearMargin = 16;
// Between the title and the top edge, clear of the settings gear in the corner.
constexpr Vec2 kNoticePos{0, 470};
constexpr Vec2 kNoticeSize{480, 168};
constexpr Vec2 kStoreNoticePos{0, -528};  // the grass below every button
constexpr Vec2 kStoreNoticeSize{620, 80};
// "privacypanel" (580 x 760): its text well spans y 146..556 of the sprite.
constexpr Vec2 kPanelSize{580, 760};

const Color kLink = Color::Hex("#2d64a8");
// "titlebg" (640 x 1136) and the colours at its top and bottom edges.
constexpr Vec2 kBackgroundSize{640, 1136};
const Color kSkyTop = Color::Hex("#8fd3ff");
const Color kGrassBottom = Color::Hex("#5fa556");

// Shown for the notice when the language table itself could not be read.
constexpr const char* kDamagedFallback = "Game data damaged / 游戏数据已损坏";

LocalizedText* Localize(Text* text, const char* sKey, const char* sFallback = "") {
    auto* caption = text->node().AddComponent<LocalizedText>();
    caption->m_sKey = sKey;
    caption->m_sFallback = sFallback;
    return caption;
}

Node* BuildPrivacyPanel(Transform* pCanvas, LoginScene* login) {
    Node* root = UIElements::FullScreen("PrivacyPanel", pCanvas);
    // The dim takes every tap meant for the title screen behind it.
    UIElements::AddDim(root, 0.6f);
    Node* panel = UIElements::Centred("Panel", &root->transform, {0, 10}, kPanelSize);
    UIElements::AddImage(panel, "privacypanel", true);
    Transform* p = &panel->transform;

    Node* title = UIElements::Centred("Title", p, {0, 380 - 190}, {480, 56});
    Localize(UIElements::AddText(title, "", 36, UIElements::Ink()), TextKeys::PrivacyTitle);
    Node* body = UIElements::Centred("Text", p, {0, 380 - 370}, {450, 290});
    Localize(UIElements::AddText(body, "", 26, UIElements::Ink(), TextAlign::UpperLeft),
             TextKeys::PrivacyText);

    Node* detail = UIElements::Centred("DetailButton", p, {0, 380 - 596}, {400, 48});
    UIElements::AddImage(detail, nullptr, true)->SetColor(Color::clear());
    UIElements::AddButton(detail, [login] { login->OnPrivacyDetailClick(); });
    Localize(
        UIElements::AddText(UIElements::Centred("Caption", &detail->transform, {0, 0}, {400, 48}),
                            "", 26, kLink),
        TextKeys::PrivacyDetail);

    Text* caption = nullptr;
    UIElements::CaptionedButton("DenyButton", p, {-140, 380 - 676}, {240, 80}, "button_blue", 32,
                                &caption, [login] { login->OnDenyPrivacyClick(); });
    Localize(caption, TextKeys::PrivacyDeny);
    UIElements::CaptionedButton("AgreeButton", p, {140, 380 - 676}, {240, 80}, "button", 32,
                                &caption, [login] { login->OnAgreePrivacyClick(); });
    Localize(caption, TextKeys::PrivacyAgree);

    root->SetActive(false);
    return root;
}

void BuildDataNotice(Transform* pCanvas) {
    Node* root = UIElements::Centred("DataNotice", pCanvas, kNoticePos, kNoticeSize);
    UIElements::AddImage(root, nullptr, true)->SetColor({0.55f, 0.12f, 0.1f, 0.88f});
    Node* message = UIElements::Centred("Message", &root->transform, {0, 40}, {456, 78});
    Localize(UIElements::AddText(message, "", 20, Color::white()), TextKeys::DataDamaged,
             kDamagedFallback);
    Node* detail = UIElements::Centred("Detail", &root->transform, {0, -44}, {456, 64});
    Text* text = UIElements::AddText(detail, "", 16, Color::Hex("#ffe3d6"));
    root->AddComponent<DataLoadNotice>()->m_txtDetail = text;
}

void BuildStoreNotice(Transform* pCanvas) {
    Node* root = UIElements::Centred("StoreNotice", pCanvas, kStoreNoticePos, kStoreNoticeSize);
    Node* panel = UIElements::Centred("Panel", &root->transform, {0, 0}, kStoreNoticeSize);
    UIElements::AddImage(panel, nullptr, true)->SetColor({0.12f, 0.16f, 0.3f, 0.88f});
    Node* message = UIElements::Centred("Message", &panel->transform, {0, 0}, {590, 72});
    auto* notice = root->AddComponent<StoreNotice>();
    notice->m_objPanel = panel;
    notice->m_caption = Localize(UIElements::AddText(message, "", 20, Color::white()), "");
}

// The picture keeps its shape on every screen: a taller screen shows more sky above it and more
// grass below, in the picture's own edge colours, instead of a stretched sun.
void BuildBackground(Transform* pCanvas) {
    UIElements::AddImage(UIElements::FullScreen("Sky", pCanvas), nullptr)->SetColor(kSkyTop);
    Node* grass = UIElements::Element("Grass", pCanvas, {0.5f, 0}, {0.5f, 0}, {0, 0},
                                      {Screen::kReferenceWidth, Screen::kReferenceHeight / 2.f});
    UIElements::AddImage(grass, nullptr)->SetColor(kGrassBottom);
    UIElements::AddImage(UIElements::Centred("Background", pCanvas, {0, 0}, kBackgroundSize),
                         "titlebg");
}

}  // namespace

void TitleSceneBuilder::Build() {
    // The holder loads its tables before the title reads its first caption: Starts run in the
    // order things were built.
    // Home brings the title back: what carries over from its first build is found, not built
    // again.
    GameScenes::BuildPersistentServices();
    if (!AdManager::Instance())
        Node::Create("AdManager")->AddComponent<AdManager>();
    GameScenes::BuildMainCamera();

    Node* canvas = UIElements::Canvas("TitleCanvas", 0);
    Transform* c = &canvas->transform;
    BuildBackground(c);
    auto* login = canvas->AddComponent<LoginScene>();

    Node* title = UIElements::Centred("Title", c, kTitlePos, kTitleSize);
    UIElements::AddImage(title, "title");
    // The game's name on the ribbon (its band crosses the picture's middle at y 244).
    Text* name = UIElements::AddOutlinedText(
        UIElements::Centred("Name", &title->transform, {0, -91}, {380, 46}), "", 40);
    name->wrap = false;
    Localize(name, TextKeys::GameName, "Crown Keep");
    login->m_objTitle = title;

    Text* caption = nullptr;
    UIElements::CaptionedButton("StartButton", c, kStartPos, kButtonSize, "button", 36, &caption,
                                [login] { login->OnClick(); });
    login->m_txtBtn = caption;
    // The Upgrades button under it; its screen is built over everything else below.
    Node* upgradesSlot = UIElements::FullScreen("UpgradesSlot", c);
    // The settings open from a gear at the top right, once the privacy panel is gone.
    Node* gearSlot = UIElements::FullScreen("Settings", c);

    // Above the privacy panel, so a player can read it in their language and see the notice.
    login->m_objPrivacyPanel = BuildPrivacyPanel(c, login);
    SettingsScreenBuilder::BuildLanguageButtons(c, kLanguageY, login);
    BuildDataNotice(c);
    BuildStoreNotice(c);
    login->m_settingsPanel = SettingsScreenBuilder::Build(c, login);
    SettingsScreenBuilder::BuildGear(&gearSlot->transform, {1, 1}, {-kGearMargin, -kGearMargin},
                                     login->m_settingsPanel.get());
    login->m_objSettingsButton = gearSlot;
    login->m_upgradesPanel = UpgradesScreenBuilder::Build(c);
    UpgradesScreenBuilder::BuildButton(&upgradesSlot->transform, kUpgradesPos,
                                       login->m_upgradesPanel.get());

    ScreensBuilder::BuildSceneLoader();
}
