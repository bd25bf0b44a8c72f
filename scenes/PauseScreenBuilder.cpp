#include "scenes/PauseScreenBuilder.h"

#include <functional>
#include <utility>

#include "kinds/TextKeys.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "scenes/GameSceneContext.h"
#include "scenes/SettingsScreenBuilder.h"
#include "scenes/UIElements.h"
#include "ui/GameHudUI.h"
#include "ui/GameUIManager.h"
#include "ui/HandedPlacement.h"
#include "ui/LocalizedText.h"
#include "ui/PauseController.h"
#include "ui/SettingsPanel.h"
#include "ui/UIFadeTransition.h"

namespace {
// Under the HUD clock at the top right (the clock's box ends 102 reference pixels down).
constexpr float kButtonMargin = 12;
constexpr float kButtonTop = 112;
constexpr float kButtonSize = 64;

// The "panel_menu" frame: the caption on top, then Resume, Restart and Home; the gear in its
// top right corner.
constexpr Vec2 kPanelSize{520, 600};
constexpr float kCaptionY = 200;
constexpr float kResumeY = 70, kRestartY = -50, kHomeY = -170;
constexpr Vec2 kMenuButtonSize{280, 84};
constexpr float kGearInset = 26;
constexpr float kFadeSeconds = 0.2f;

void Localize(Text* text, const char* sKey) {
    text->node().AddComponent<LocalizedText>()->m_sKey = sKey;
}

Node* BuildPauseButton(Transform* pHud, PauseController* controller) {
    Node* button = UIElements::Element("PauseButton", pHud, {1, 1}, {1, 1},
                                       {-kButtonMargin, -kButtonTop}, {kButtonSize, kButtonSize});
    UIElements::AddImage(button, "pausebutton", true);
    UIElements::AddButton(button, [controller] { controller->OnPauseBtnClick(); });
    button->AddComponent<HandedPlacement>();
    // Shown once the match runs.
    button->SetActive(false);
    return button;
}

void MenuButton(Transform* pPanel, const char* sName, const char* sKey, float fY,
                const char* sSprite, std::function<void()> onClick) {
    Text* caption = nullptr;
    UIElements::CaptionedButton(sName, pPanel, {0, fY}, kMenuButtonSize, sSprite, 34, &caption,
                                std::move(onClick));
    Localize(caption, sKey);
}

UIFadeTransition* BuildPausePanel(Transform* pCanvas, PauseController* controller) {
    Node* root = UIElements::FullScreen("PausePanel", pCanvas);
    // The dim takes every tap meant for the match behind it.
    UIElements::AddDim(root, 0.55f);
    root->AddComponent<UiGroup>();
    auto* fade = root->AddComponent<UIFadeTransition>();
    fade->fadeTime = kFadeSeconds;

    Node* panel = UIElements::Centred("Panel", &root->transform, {0, 0}, kPanelSize);
    UIElements::AddImage(panel, "panel_menu", true);
    Transform* p = &panel->transform;
    Node* title = UIElements::Centred("Title", p, {0, kCaptionY}, {kPanelSize.x - 160, 80});
    Text* caption = UIElements::AddText(title, "", 52, UIElements::Ink());
    caption->wrap = false;
    Localize(caption, TextKeys::Paused);

    MenuButton(p, "ResumeBtn", TextKeys::Resume, kResumeY, "button",
               [controller] { controller->OnResumeBtnClick(); });
    MenuButton(p, "RestartBtn", TextKeys::PauseRestart, kRestartY, "button_blue",
               [controller] { controller->OnRestartBtnClick(); });
    MenuButton(p, "HomeBtn", TextKeys::PauseHome, kHomeY, "button_blue",
               [controller] { controller->OnHomeBtnClick(); });
    // Above the menu, so it covers it while open.
    controller->settingsPanel = SettingsScreenBuilder::Build(pCanvas);
    SettingsScreenBuilder::BuildGear(p, {1, 1}, {-kGearInset, -kGearInset},
                                     controller->settingsPanel.get());
    root->SetActive(false);
    return fade;
}
}  // namespace

void PauseScreenBuilder::Build(GameSceneContext& ctx) {
    if (!ctx.canvas || !ctx.uiManager || !ctx.uiManager->gameHudUI)
        return;
    auto* controller = ctx.canvas->AddComponent<PauseController>();
    controller->pauseButton =
        BuildPauseButton(&ctx.uiManager->gameHudUI->node().transform, controller);
    // Last in the canvas, so it covers every other screen of the match.
    controller->pausePanel = BuildPausePanel(&ctx.canvas->transform, controller);
}
