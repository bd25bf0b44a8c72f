#include "core/CameraAdjust.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

CK_METHODS(CameraAdjust)

void CameraAdjust::Start() {
    Camera* camera = GetComponent<Camera>();
    if (!camera)
        return;
    const long long w = Screen::width, h = Screen::height;
    if (Screen::kReferenceWidth * h == Screen::kReferenceHeight * w)
        return;
    camera->orthographicSize = camera->orthographicSize * Screen::kReferenceWidth /
                               Screen::kReferenceHeight *
                               (static_cast<float>(h) / static_cast<float>(w));
}
