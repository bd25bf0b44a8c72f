#include "enemies/MagicRing.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

CK_METHODS(MagicRing)

void MagicRing::FixedUpdate() {
    m_fTimeCounter += Time::fixedDeltaTime;
    const float t = Mathf::Clamp01(m_fTimeCounter / kTurnSeconds);
    transform().SetEulerAngles({0, 360, 360 * t});
    if (m_fTimeCounter >= kTurnSeconds)
        m_fTimeCounter = 0;
}
