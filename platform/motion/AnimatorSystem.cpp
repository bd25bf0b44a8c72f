/*
 * Keeps the lists of registered animators, particle systems and wind areas, and steps the first
 * two once per OnAnimate, animators first. Components enter and leave through Register and
 * Unregister, which may happen in the middle of a pass, so entries can be null until the lists are
 * compacted at its end.
 */
#include "platform/motion/AnimatorSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/motion/Animator.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/motion/WindArea.h"

namespace {
// Removal leaves a hole while a pass may be running; the holes are closed after it.
template <class T>
void Remove(std::vector<T*>& list, T* p) {
    std::replace(list.begin(), list.end(), p, static_cast<T*>(nullptr));
}
template <class T>
void Compact(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}
}  // namespace

AnimatorSystem* AnimatorSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::OnAnimate() {
    // Components added during the pass start with the next frame.
    const size_t nAnimators = m_animators.size();
    // Goes by index, because a Register during the pass may reallocate the list and would
    // invalidate iterators.
    for (size_t i = 0; i < nAnimators; ++i)
        if (Animator* a = m_animators[i]; a && !a->IsDestroying())
            a->Advance(Time::deltaTime);
    // Counted after the animators have run, so a particle system registered during their pass is
    // advanced in this same frame.
    const size_t nParticles = m_particles.size();
    for (size_t i = 0; i < nParticles; ++i)
        if (ParticleSystem* p = m_particles[i]; p && !p->IsDestroying())
            p->Advance(p->useRealTime ? Time::realDeltaTime : Time::deltaTime);
    Compact(m_animators);
    Compact(m_particles);
    Compact(m_windZones);
}

void AnimatorSystem::Register(Animator* pAnimator) {
    m_animators.push_back(pAnimator);
}
void AnimatorSystem::Unregister(Animator* pAnimator) {
    Remove(m_animators, pAnimator);
}
void AnimatorSystem::Register(ParticleSystem* pSystem) {
    m_particles.push_back(pSystem);
}
void AnimatorSystem::Unregister(ParticleSystem* pSystem) {
    Remove(m_particles, pSystem);
}
void AnimatorSystem::Register(WindArea* pZone) {
    m_windZones.push_back(pZone);
}
void AnimatorSystem::Unregister(WindArea* pZone) {
    Remove(m_windZones, pZone);
}

Vec2 AnimatorSystem::Wind() const {
    Vec2 sum{};
    // Holes left by Unregister stay until the next OnAnimate closes them, so null entries are
    // expected here. Overlapping contributions add up.
    for (const WindArea* z : m_windZones)
        if (z)
            sum += z->Force();
    return sum;
}
