#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class ParticleSystem;
class WindArea;

// The scene's petals and the wind area that drifts them, driven by the wind sorcerer through
// the match controller.
class WindSimulator : public Behaviour {
    CK_BEHAVIOUR(WindSimulator, Behaviour)

public:
    Ref<ParticleSystem> m_petalSystem;
    Ref<WindArea> m_windZone;

    void StartPetals();
    void StopPetals();
    // 1 blows towards negative x, 2 towards positive x; other values keep the direction.
    void BlowWind(int iDir);
    void StopWind();
};
