#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class UiRect;

// Scales a panel between 0.9 and 1 on real time (the bonus choice frame zooms in while the
// match is paused), optionally activating it first and deactivating it after a zoom-out.
class UIZoomTransition : public Behaviour {
    CK_BEHAVIOUR(UIZoomTransition, Behaviour)

public:
    float uiZoomOri = 1;
    float uiZoomDes = 1;
    float timeAtLastFrame = 0;
    float fadeTime = 0.5f;
    float timeCounter = 0;
    bool needSetActive = true;
    Ref<UiRect> rectTransform;

    void ShowIn();
    void ShowOut();
    float FadeTime() const { return fadeTime; }
    bool IsIdle() const { return uiZoomOri == uiZoomDes; }

protected:
    void OnCreate() override;
    void Update() override;
};
