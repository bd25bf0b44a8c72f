/*
 * Derives the ring's angle from accumulated step time, so 1.5 seconds gives 180 degrees, and
 * restarts the count after a full turn.
 */
#include "enemies/MagicRing.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"

CK_METHODS(MagicRing)

void MagicRing::StepUpdate() {
    m_fTimeCounter += Time::stepSeconds;
    const float t = Math::Clamp01(m_fTimeCounter / kTurnSeconds);
    transform().SetEulerAngles({0, 360, 360 * t});
    if (m_fTimeCounter >= kTurnSeconds)
        m_fTimeCounter = 0;
}
