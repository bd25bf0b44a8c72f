/*
 * ShowIn and ShowOut only set the two ends of a fade and restart its clock; Update then moves the
 * group's alpha from canvasAlpha to UI_Alpha. A fade counts as running while the group's alpha
 * differs from UI_Alpha. Writing that alpha elsewhere while idle therefore makes Update fade
 * again, from canvasAlpha.
 */
#include "ui/UIFadeTransition.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/ui/UiGroup.h"
#include "ui/RealTimeDelta.h"

CK_METHODS(UIFadeTransition)

void UIFadeTransition::OnCreate() {
    canvasGroup = GetComponent<UiGroup>();
    // Starts idle at whatever the group shows.
    if (UiGroup* group = canvasGroup.get())
        UI_Alpha = group->alpha;
    if (autoShowIn)
        ShowIn();
}

bool UIFadeTransition::IsIdle() const {
    const UiGroup* group = canvasGroup.get();
    return !group || UI_Alpha == group->alpha;
}

void UIFadeTransition::ShowIn() {
    if (needSetActive)
        node().SetActive(true);
    timeCounter = 0;
    UI_Alpha = 1;
    canvasAlpha = 0;
    timeAtLastFrame = 0;
    if (UiGroup* group = canvasGroup.get()) {
        group->alpha = 0;
        if (needSetInteractive)
            group->interactable = false;
    }
}

void UIFadeTransition::ShowOut() {
    UI_Alpha = 0;
    canvasAlpha = 1;
    timeAtLastFrame = 0;
    timeCounter = 0;
    // A fade-out always starts from fully opaque.
    if (UiGroup* group = canvasGroup.get()) {
        group->alpha = 1;
        if (needSetInteractive)
            group->interactable = false;
    }
}

void UIFadeTransition::Update() {
    UiGroup* group = canvasGroup.get();
    if (!group || UI_Alpha == group->alpha)
        return;
    timeCounter = std::min(timeCounter + RealTimeDelta(timeAtLastFrame), fadeTime);
    // Capping the counter at fadeTime makes the last ratio exactly 1, so alpha lands on UI_Alpha
    // and the equality tests end the fade. Fading out over 0.5 s, 0.125 s gives 1 - 1 * 0.25 =
    // 0.75.
    group->alpha = canvasAlpha + (UI_Alpha - canvasAlpha) * Math::Clamp01(timeCounter / fadeTime);
    if (group->alpha != UI_Alpha)
        return;
    timeCounter = 0;
    if (needSetInteractive)
        group->interactable = true;
    if (UI_Alpha == 0 && needSetActive)
        node().SetActive(false);
}
