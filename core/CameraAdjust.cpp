#include "core/CameraAdjust.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

CK_METHODS(CameraAdjust)

void CameraAdjust::Start() {
    if (const Camera* camera = GetComponent<Camera>())
        m_fSceneSize = camera->orthographicSize;
    Adjust();
}

void CameraAdjust::LateUpdate() {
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
    if (Screen::kReferenceWidth * h == Screen::kReferenceHeight * w) {
        camera->orthographicSize = m_fSceneSize;
        return;
    }
    camera->orthographicSize = m_fSceneSize * Screen::kReferenceWidth / Screen::kReferenceHeight *
                               (static_cast<float>(h) / static_cast<float>(w));
}
