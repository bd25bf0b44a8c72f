#pragma once
#include "platform/core/Behaviour.h"

// A burst effect (explosion, gas cloud, snow burst): its sprite swells from m_fStartScale to
// m_fEndScale and fades out over m_fLifetime seconds of scaled time; with m_bRemoveSelf the
// object removes itself at the end.
class Explosion : public Behaviour {
    CK_BEHAVIOUR(Explosion, Behaviour)

public:
    float m_fLifetime = 1;
    float m_fStartScale = 0.5f;
    float m_fEndScale = 1;
    // The share of the lifetime at full opacity before the fade begins.
    float m_fHoldShare = 0.3f;
    bool m_bRemoveSelf = true;

private:
    float m_fTimeCounter = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void Pose(float t);
};
