#pragma once
#include "platform/core/Behaviour.h"

// A broken piece: fades out over the last second before m_fadeOutTime. Its creator removes it.
class Segment : public Behaviour {
    CK_BEHAVIOUR(Segment, Behaviour)

public:
    float m_fadeOutTime = 4;

private:
    float m_fTimeCounter = 0;

public:
    float age() const { return m_fTimeCounter; }

protected:
    void StepUpdate() override;
};
