#pragma once
#include "platform/core/Behaviour.h"

// Keeps the visible width of the 640 x 1136 reference screen on screens of another aspect.
class CameraAdjust : public Behaviour {
    CK_BEHAVIOUR(CameraAdjust, Behaviour)

protected:
    void Start() override;
};
