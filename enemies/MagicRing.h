#pragma once
#include "platform/core/Behaviour.h"

// The ring shown under the wind sorcerer while it casts: one turn about the view axis every
// kTurnSeconds.
class MagicRing : public Behaviour {
    CK_BEHAVIOUR(MagicRing, Behaviour)

    float m_fTimeCounter = 0;

public:
    static constexpr float kTurnSeconds = 3;

protected:
    void StepUpdate() override;
};
