/*
 * Rescales the camera's orthographic size from the value the scene gave it, so the width in view
 * stays the same; Start reads that value before the first Adjust, and AfterUpdate adjusts again
 * when the screen size differs from the one last used.
 */
#include "core/CameraAdjust.h"

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

CK_METHODS(CameraAdjust)

void CameraAdjust::Start() {
    if (const Camera* camera = GetComponent<Camera>())
        m_fSceneSize = camera->size;
    Adjust();
}

void CameraAdjust::AfterUpdate() {
    if (Screen::width != m_iWidth || Screen::height != m_iHeight)
        Adjust();
}

void CameraAdjust::Adjust() {
    m_iWidth = Screen::width;
    m_iHeight = Screen::height;
    Camera* camera = GetComponent<Camera>();
    if (!camera || m_iWidth <= 0 || m_iHeight <= 0)
        return;
    const long long w = m_iWidth, h = m_iHeight;
    // Cross-multiplied integers compare the aspects exactly, with no rounding.
    if (Screen::kReferenceWidth * h == Screen::kReferenceHeight * w) {
        camera->size = m_fSceneSize;
        return;
    }
    // A 640 x 1280 screen gets 640 / 1136 * 2, about 1.127 times the scene's size.
    camera->size = m_fSceneSize * Screen::kReferenceWidth / Screen::kReferenceHeight *
                   (static_cast<float>(h) / static_cast<float>(w));
}
