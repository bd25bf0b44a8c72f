#include "scenes/PauseScreenBuilder.h"

#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "scenes/GameSceneContext.h"
#include "scenes/UIElements.h"
#include "ui/GameHudUI.h"
#include "ui/GameUIManager.h"
#include "ui/LocalizedText.h"
#include "ui/PauseController.h"
#include "ui/UIFadeTransition.h"

namespace {
// Under the HUD clock at the top right (the clock's box ends 102 reference pixels down).
constexpr float kButtonMargin = 12;
constexpr float kButtonTop = 112;
constexpr float kButtonSize = 64;

// The "panel_small" frame, the caption in its upper half and the button in its lower half.
constexpr Vec2 kPanelSize{520, 360};
constexpr float kCaptionY = 70;
constexpr float kResumeY = -80;
constexpr Vec2 kResumeSize{240, 80};
constexpr float kFadeSeconds = 0.2f;

void Localize(Text* text, const char* sKey) {
    text->node().AddComponent<LocalizedText>()->m_sKey = sKey;
}

Node* BuildPauseButton(Transform* pHud, PauseController* controller) {
    Node* button = UIElements::Element("PauseButton", pHud, {1, 1}, {1, 1},
                                       {-kButtonMargin, -kButtonTop}, {kButtonSize, kButtonSize});
    UIElements::AddImage(button, "pausebutton", true);
    UIElements::AddButton(button, [controller] { controller->OnPauseBtnClick(); });
    // Shown once the match runs.
    button->SetActive(false);
    return button;
}

UIFadeTransition* BuildPausePanel(Transform* pCanvas, PauseController* controller) {
    Node* root = UIElements::FullScreen("PausePanel", pCanvas);
    // The dim takes every tap meant for the match behind it.
    UIElements::AddDim(root, 0.55f);
    root->AddComponent<UiGroup>();
    auto* fade = root->AddComponent<UIFadeTransition>();
    fade->fadeTime = kFadeSeconds;

    Node* panel = UIElements::Centred("Panel", &root->transform, {0, 0}, kPanelSize);
    UIElements::AddImage(panel, "panel_small", true);
    Node* title =
        UIElements::Centred("Title", &panel->transform, {0, kCaptionY}, {kPanelSize.x - 40, 80});
    Text* caption = UIElements::AddText(title, "", 52, UIElements::Ink());
    caption->wrap = false;
    Localize(caption, "Paused");

    Node* resume = UIElements::Centred("ResumeBtn", &panel->transform, {0, kResumeY}, kResumeSize);
    UIElements::AddImage(resume, "button", true);
    UIElements::AddButton(resume, [controller] { controller->OnResumeBtnClick(); });
    Node* label = UIElements::Centred("Caption", &resume->transform, {0, 4},
                                      {kResumeSize.x - 16, kResumeSize.y - 12});
    Text* resumeCaption = UIElements::AddOutlinedText(label, "", 34);
    resumeCaption->wrap = false;
    Localize(resumeCaption, "Resume");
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
