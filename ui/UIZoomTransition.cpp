/*
 * Each Show call sets a start and an end scale, and Update blends between them until the counter
 * reaches fadeTime. Equal ends mean idle, which is both the initial state and the one Update
 * restores after a zoom. The scale itself is written in Update alone.
 */
#include "ui/UIZoomTransition.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/ui/UiRect.h"
#include "ui/RealTimeDelta.h"

CK_METHODS(UIZoomTransition)

namespace {
constexpr float kZoomedOut = 0.9f;
}  // namespace

void UIZoomTransition::OnCreate() {
    rectTransform = GetComponent<UiRect>();
}

void UIZoomTransition::ShowIn() {
    if (needSetActive)
        node().SetActive(true);
    timeCounter = 0;
    uiZoomOri = kZoomedOut;
    uiZoomDes = 1;
    timeAtLastFrame = 0;
}

void UIZoomTransition::ShowOut() {
    timeCounter = 0;
    uiZoomOri = 1;
    uiZoomDes = kZoomedOut;
    timeAtLastFrame = 0;
}

void UIZoomTransition::Update() {
    UiRect* rt = rectTransform.get();
    if (!rt || uiZoomOri == uiZoomDes)
        return;
    timeCounter = std::min(timeCounter + RealTimeDelta(timeAtLastFrame), fadeTime);
    const float s = uiZoomOri + (uiZoomDes - uiZoomOri) * Math::Clamp01(timeCounter / fadeTime);
    rt->SetLocalScale({s, s, 1});
    if (timeCounter < fadeTime)
        return;
    timeCounter = 0;
    // Only a zoom-out ends below 1, and the end scale must be read here, before it is reset to 0.
    if (uiZoomDes < 1 && needSetActive)
        node().SetActive(false);
    // Idle; the last scale written stays.
    uiZoomOri = 0;
    uiZoomDes = 0;
}
