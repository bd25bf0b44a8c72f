/*
 * Advances a particle system by real elapsed time while the time scale is practically 0, and runs
 * the show and hide steps on the same clock.
 */
#include "core/RealTimeParticle.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/motion/ParticleSystem.h"

CK_METHODS(RealTimeParticle)

namespace {
enum Step { Idle = -1, FadingIn = 0, Shown = 1, FadingOut = 2 };
}  // namespace

void RealTimeParticle::OnCreate() {
    _particle = GetComponent<ParticleSystem>();
}

void RealTimeParticle::Show() {
    m_iStep = FadingIn;
    m_fTimeCounter = 0;
    node().SetActive(true);
}

void RealTimeParticle::Hide() {
    m_iStep = FadingOut;
    m_fTimeCounter = 0;
}

void RealTimeParticle::Update() {
    ParticleSystem* particle = _particle.get();
    if (!particle)
        return;
    _deltaTime = Time::realTime - _timeAtLastFrame;
    _timeAtLastFrame = Time::realTime;
    // At any other scale this code does not advance the particles itself.
    if (std::fabs(Time::scale) < 1e-6f) {
        particle->Advance(_deltaTime);
        particle->Play();
    }
    if (m_iStep == FadingIn) {
        m_fTimeCounter += _deltaTime;
        // With fadeTime 0.3, 0.15 seconds counted give an alpha of 0.5. Writing it to all
        // particles each frame also covers those born during the fade.
        const float alpha = Math::Clamp01(m_fTimeCounter / fadeTime);
        for (ParticleSystem::Particle& p : particle->particles())
            p.startColor.a = alpha;
        if (m_fTimeCounter >= fadeTime)
            m_iStep = Shown;
    } else if (m_iStep == FadingOut) {
        m_fTimeCounter += _deltaTime;
        // Hiding leaves the alpha alone: the node is switched off in one go when the time is up.
        if (m_fTimeCounter >= fadeTime) {
            m_iStep = Idle;
            node().SetActive(false);
        }
    }
}
