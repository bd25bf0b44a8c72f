#pragma once
#include "platform/core/Behaviour.h"

// Keeps the visible width of the 640 x 1136 reference screen on screens of another aspect.
// A desktop window may change shape during a scene; the width is kept for the new shape too.
class CameraAdjust : public Behaviour {
    CK_BEHAVIOUR(CameraAdjust, Behaviour)

protected:
    void Start() override;
    void AfterUpdate() override;

private:
    void Adjust();

    float m_fSceneSize = 0;           // the orthographic size the scene set
    int m_iWidth = 0, m_iHeight = 0;  // the screen it was adjusted for
};
