/*
 * Builds the settings panel as a tree of nodes: a full-screen root with a dim, a centred panel,
 * and rows stacked from its top. Build sums the row heights for the panel's size, then asks
 * Rows::Y for each row's centre, so the list in PanelRows decides the vertical layout. Taps go
 * through lambdas to the SettingsPanel component on the root, which also receives references to
 * the switches' images and captions. The finished panel is returned inactive, and a gear from
 * BuildGear opens it. BuildLanguageButtons can also be used alone under another parent.
 */
#include "scenes/SettingsScreenBuilder.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "kinds/TextKeys.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/UIElements.h"
#include "ui/LanguageChoice.h"
#include "ui/LocalizedText.h"
#include "ui/LoginScene.h"
#include "ui/SettingsPanel.h"

namespace {
// "panel_menu": the title, one row per setting, Close. The panel is as tall as the rows it
// has, so a new setting is one more row here and its builder below.
enum class Row {
    // These values are only lookup keys; the order on screen is the order of the list in
    // PanelRows.
    Title,
    Music,
    Effects,
    Vibration,
    ReducedMotion,
    LeftHanded,
    LargerText,
    LanguageLabel,
    Language,
    Policy,
    Close
};
struct Rows {
    std::vector<std::pair<Row, float>> heights;  // from the top
    float Height() const {
        float h = 0;
        for (const auto& [row, height] : heights)
            h += height;
        return h;
    }
    // A row's centre, from the panel's centre.
    float Y(Row wanted) const {
        // Starts at the panel's top edge and takes off each full height passed. With the rows
        // below, Height() is 968, so Title sits at 484 - 55 = 429, Music at 484 - 110 - 42 = 332
        // and Close at -427.
        float y = Height() / 2;
        for (const auto& [row, height] : heights) {
            if (row == wanted)
                return y - height / 2;
            y -= height;
        }
        // A row absent from the list lands on the panel's centre, over whatever is there, so each
        // row that Build places needs an entry in PanelRows.
        return 0;
    }
};
// The same rows on every target: a run's scenes, and so its record, are the same everywhere.
Rows PanelRows() {
    // Each height is a whole slot, spacing included: a switch 66 high in a slot of 84 leaves 18
    // between neighbours.
    return {{{Row::Title, 110},
             {Row::Music, 84},
             {Row::Effects, 84},
             {Row::Vibration, 84},
             {Row::ReducedMotion, 84},
             {Row::LeftHanded, 84},
             {Row::LargerText, 84},
             {Row::LanguageLabel, 64},
             {Row::Language, 80},
             {Row::Policy, 96},
             {Row::Close, 114}}};
}
constexpr float kPanelWidth = 520;
// The labels start where they always did and end just short of their switches.
constexpr float kLabelX = -90, kLabelW = 270;
// The switch spans 50 to 210 from the panel's centre line and the label's box ends at -90 + 135 =
// 45, so widening either one eats into a gap of 5.
constexpr float kSwitchX = 130;
constexpr Vec2 kSwitchSize{160, 66};
constexpr Vec2 kButtonSize{240, 80};
constexpr Vec2 kPolicySize{320, 70};
// Distance of each language button from the middle: at 200 wide they span -215 to -15 and 15 to
// 215, within the panel's half width of 260.
constexpr float kLanguageX = 115;
constexpr Vec2 kLanguageSize{200, 66};
constexpr float kGearSize = 64;

// The texts here are created empty; the LocalizedText on the same node holds the key that stands
// for their words.
void Localize(Text* text, const char* sKey) {
    text->node().AddComponent<LocalizedText>()->m_sKey = sKey;
}

// One switch row: its label on the left, its On/Off button on the right.
void BuildSwitch(Transform* pPanel, const std::string& sName, const char* sLabelKey, float fY,
                 std::function<void()> onClick, Ref<Image>& button, Ref<LocalizedText>& caption) {
    Node* label = UIElements::Centred(sName + "Label", pPanel, {kLabelX, fY}, {kLabelW, 60});
    Text* text = UIElements::AddText(label, "", 32, UIElements::Ink(), TextAlign::MiddleLeft);
    text->wrap = false;
    Localize(text, sLabelKey);
    Text* captionText = nullptr;
    // The button's caption comes back through captionText, which is dereferenced below without a
    // check, so the call has to set it.
    Node* node = UIElements::CaptionedButton(sName, pPanel, {kSwitchX, fY}, kSwitchSize, "button",
                                             30, &captionText, std::move(onClick));
    button = node->GetComponent<Image>();
    // No key is set here, unlike the label's: an On/Off caption depends on the setting's state, so
    // its words are left to whoever holds the caption reference.
    caption = captionText->node().AddComponent<LocalizedText>();
}
}  // namespace

LanguageChoice* SettingsScreenBuilder::BuildLanguageButtons(Transform* pParent, float fY,
                                                            LoginScene* pLogin) {
    // The root fills pParent, so fY counts from the parent's centre, the same measure that Rows::Y
    // gives.
    Node* root = UIElements::FullScreen("LanguageChoice", pParent);
    auto* choice = root->AddComponent<LanguageChoice>();
    choice->m_loginScene = pLogin;
    // Runs parallel to LanguageChoice::kLanguages: entry i names the language at index i, so the
    // two must change together.
    constexpr const char* kKeys[] = {TextKeys::LanguageEnglish, TextKeys::LanguageChinese};
    for (size_t i = 0; i < std::size(LanguageChoice::kLanguages); ++i) {
        const int lang = LanguageChoice::kLanguages[i];
        // The first language goes left and later ones right, which gives separate places to two
        // buttons only.
        const float x = (i == 0 ? -1.f : 1.f) * kLanguageX;
        Text* caption = nullptr;
        Node* button = UIElements::CaptionedButton(
            "Language" + std::to_string(lang), &root->transform, {x, fY}, kLanguageSize,
            "button_blue", 28, &caption, [choice, lang] { choice->OnLanguageClick(lang); });
        Localize(caption, kKeys[i]);
        // Pushed in the order of kLanguages, so an index into one list fits the other.
        choice->m_lstButtonImage.push_back(button->GetComponent<Image>());
    }
    return choice;
}

SettingsPanel* SettingsScreenBuilder::Build(Transform* pCanvas, LoginScene* pLogin) {
    Node* root = UIElements::FullScreen("SettingsPanel", pCanvas);
    // The dim takes every tap meant for the screen behind it.
    UIElements::AddDim(root, 0.6f);
    // Added before the rows because their click lambdas capture this pointer; it lives on the root
    // above them.
    auto* settings = root->AddComponent<SettingsPanel>();
    const Rows rows = PanelRows();
    Node* panel =
        UIElements::Centred("Panel", &root->transform, {0, 0}, {kPanelWidth, rows.Height()});
    UIElements::AddImage(panel, "panel_menu", true);
    Transform* p = &panel->transform;

    Text* title = UIElements::AddText(
        UIElements::Centred("Title", p, {0, rows.Y(Row::Title)}, {kPanelWidth - 40, 70}), "", 46,
        UIElements::Ink());
    title->wrap = false;
    Localize(title, TextKeys::Settings);

    BuildSwitch(
        p, "MusicSwitch", TextKeys::SettingMusic, rows.Y(Row::Music),
        [settings] { settings->OnMusicClick(); }, settings->musicButton, settings->musicCaption);
    BuildSwitch(
        p, "EffectsSwitch", TextKeys::SettingEffects, rows.Y(Row::Effects),
        [settings] { settings->OnEffectsClick(); }, settings->effectsButton,
        settings->effectsCaption);
    BuildSwitch(
        p, "VibrationSwitch", TextKeys::SettingVibration, rows.Y(Row::Vibration),
        [settings] { settings->OnVibrationClick(); }, settings->vibrationButton,
        settings->vibrationCaption);
    BuildSwitch(
        p, "ReducedMotionSwitch", TextKeys::SettingReducedMotion, rows.Y(Row::ReducedMotion),
        [settings] { settings->OnReducedMotionClick(); }, settings->reducedMotionButton,
        settings->reducedMotionCaption);
    BuildSwitch(
        p, "LeftHandedSwitch", TextKeys::SettingLeftHand, rows.Y(Row::LeftHanded),
        [settings] { settings->OnLeftHandedClick(); }, settings->leftHandedButton,
        settings->leftHandedCaption);
    BuildSwitch(
        p, "LargerTextSwitch", TextKeys::SettingLargerText, rows.Y(Row::LargerText),
        [settings] { settings->OnLargerTextClick(); }, settings->largerTextButton,
        settings->largerTextCaption);

    Text* language =
        UIElements::AddText(UIElements::Centred("LanguageLabel", p, {0, rows.Y(Row::LanguageLabel)},
                                                {kPanelWidth - 60, 50}),
                            "", 32, UIElements::Ink());
    language->wrap = false;
    Localize(language, TextKeys::SettingLanguage);
    BuildLanguageButtons(p, rows.Y(Row::Language), pLogin);

    Text* policyCaption = nullptr;
    UIElements::CaptionedButton("PolicyButton", p, {0, rows.Y(Row::Policy)}, kPolicySize,
                                "button_blue", 30, &policyCaption,
                                [settings] { settings->OnPolicyClick(); });
    Localize(policyCaption, TextKeys::PrivacyDetail);

    Text* closeCaption = nullptr;
    UIElements::CaptionedButton("CloseButton", p, {0, rows.Y(Row::Close)}, kButtonSize, "button",
                                34, &closeCaption, [settings] { settings->Close(); });
    Localize(closeCaption, TextKeys::SettingClose);
    // Switched off last, once the whole tree is in place, so the caller gets a complete panel that
    // does not show yet.
    root->SetActive(false);
    return settings;
}

// The tap calls through the raw pPanel pointer, so the panel has to exist first and last as long
// as the gear can be tapped.
void SettingsScreenBuilder::BuildGear(Transform* pParent, Vec2 anchor, Vec2 pos,
                                      SettingsPanel* pPanel) {
    // The same anchor is passed twice, which pins the gear to one point of its parent and keeps
    // its size fixed.
    Node* gear =
        UIElements::Element("SettingsButton", pParent, anchor, anchor, pos, {kGearSize, kGearSize});
    UIElements::AddImage(gear, "gearbutton", true);
    UIElements::AddButton(gear, [pPanel] { pPanel->Open(); });
}
