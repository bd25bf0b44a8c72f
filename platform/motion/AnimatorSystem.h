#pragma once
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/MathTypes.h"

class Animator;
class ParticleSystem;
class WindArea;

// Advances every active animator, then every active particle system, once per frame after
// the tweens (clip events fire here). Components register themselves while enabled; one
// switched off during the pass (by a clip event) is skipped from then on.
class AnimatorSystem : public EngineSystem {
public:
    // The running engine's, or null.
    static AnimatorSystem* Current();

    void OnAnimate() override;

    void Register(Animator* pAnimator);
    void Unregister(Animator* pAnimator);
    void Register(ParticleSystem* pSystem);
    void Unregister(ParticleSystem* pSystem);
    void Register(WindArea* pZone);
    void Unregister(WindArea* pZone);

    // The summed push of every enabled wind zone, in world units per second squared.
    Vec2 Wind() const;

private:
    std::vector<Animator*> m_animators;
    std::vector<ParticleSystem*> m_particles;
    std::vector<WindArea*> m_windZones;
};
