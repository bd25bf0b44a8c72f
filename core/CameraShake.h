#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"

// A bomb is felt: the camera it sits on shakes briefly around its place, easing out, and
// comes back exactly where it was. The wobble is a fixed pattern of the time (no random
// draw), so a match plays out the same with or without it. The reduced-motion setting stills it.
class CameraShake : public Behaviour {
    CK_BEHAVIOUR(CameraShake, Behaviour)

public:
    // Shakes the scene's shaking camera, if it has one; a stronger shake wins.
    static void ShakeMain(float fAmplitude, float fSeconds);
    void Shake(float fAmplitude, float fSeconds);
    bool IsShaking() const { return m_fLeft > 0; }

protected:
    void AfterUpdate() override;

private:
    Vec3 m_rest{};
    float m_fAmplitude = 0;
    float m_fSeconds = 0;
    float m_fLeft = 0;
};
