#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class UiGroup;

// Fades a panel's canvas group between transparent and opaque on real time, so it also runs
// while the match is paused. Optionally activates the panel first and deactivates it after a
// fade-out, and keeps its buttons from reacting while the fade runs.
class UIFadeTransition : public Behaviour {
    CK_BEHAVIOUR(UIFadeTransition, Behaviour)

public:
    UIFadeTransition() = default;

    float UI_Alpha = 0;
    float canvasAlpha = 0;
    float timeAtLastFrame = 0;
    float fadeTime = 0.5f;
    bool autoShowIn = false;
    Ref<UiGroup> canvasGroup;
    float timeCounter = 0;
    bool needSetActive = true;
    bool needSetInteractive = true;

    void ShowIn();
    void ShowOut();
    float FadeTime() const { return fadeTime; }
    // No fade is running.
    bool IsIdle() const;

protected:
    void OnCreate() override;
    void Update() override;
};
