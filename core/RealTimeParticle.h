#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class ParticleSystem;

// Keeps a particle effect moving on real time while the time scale is 0 (the bonus choice).
class RealTimeParticle : public Behaviour {
    CK_BEHAVIOUR(RealTimeParticle, Behaviour)

public:
    float fadeTime = 0.3f;

private:
    Ref<ParticleSystem> _particle;
    float _deltaTime = 0;
    float _timeAtLastFrame = 0;
    int m_iStep = -1;
    float m_fTimeCounter = 0;

public:
    // Fades the living particles in on real time, or deactivates the effect after fadeTime.
    void Show();
    void Hide();

protected:
    void OnCreate() override;
    void Update() override;
};
