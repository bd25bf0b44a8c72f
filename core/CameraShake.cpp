/*
 * Adds two decaying sine offsets to the node's stored rest position after each update, and writes
 * the rest position back when the time runs out.
 */
#include "core/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "data/ProfileConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

CK_METHODS(CameraShake)

void CameraShake::ShakeMain(float fAmplitude, float fSeconds) {
    if (CameraShake* shake = FindFirst<CameraShake>())
        shake->Shake(fAmplitude, fSeconds);
}

void CameraShake::Shake(float fAmplitude, float fSeconds) {
    if (ProfileConfig().ReducedMotion())
        return;
    // The rest place is read only while still, because mid-shake the position already holds an
    // offset. A running shake of 0.2 with 0.3 s left (0.06) outranks a new 0.1 for 0.5 s (0.05).
    if (m_fLeft <= 0)
        m_rest = transform().localPosition();
    else if (fAmplitude * fSeconds < m_fAmplitude * m_fLeft)
        return;
    m_fAmplitude = fAmplitude;
    // The floor keeps AfterUpdate from dividing by zero.
    m_fSeconds = m_fLeft = std::max(fSeconds, 1e-3f);
}

void CameraShake::AfterUpdate() {
    if (m_fLeft <= 0)
        return;
    m_fLeft -= Time::deltaTime;
    if (m_fLeft <= 0) {
        transform().SetLocalPosition(m_rest);
        return;
    }
    const float fade = m_fLeft / m_fSeconds;
    const float t = m_fSeconds - m_fLeft;
    const float a = m_fAmplitude * fade * fade;
    transform().SetLocalPosition(
        {m_rest.x + a * std::sin(t * 83.f), m_rest.y + a * std::sin(t * 61.f + 1.3f), m_rest.z});
}
