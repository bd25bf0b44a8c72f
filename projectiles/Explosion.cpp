/*
 * Derives both scale and opacity from one value, the elapsed share of the lifetime.
 */
#include "projectiles/Explosion.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteView.h"

CK_METHODS(Explosion)

void Explosion::Start() {
    Pose(0);
}

void Explosion::Update() {
    m_fTimeCounter += Time::deltaTime;
    // A lifetime of zero or less counts as finished at the first update.
    const float t = m_fLifetime > 0 ? Math::Clamp01(m_fTimeCounter / m_fLifetime) : 1.f;
    Pose(t);
    if (t >= 1 && m_bRemoveSelf && !node().IsDestroying())
        Destroy(&node());
}

void Explosion::Pose(float t) {
    // Swells fast, then settles: an ease-out on the scale.
    const float grow = 1 - (1 - t) * (1 - t);
    const float s = m_fStartScale + (m_fEndScale - m_fStartScale) * grow;
    transform().SetLocalScale({s, s, 1});
    if (SpriteView* sprite = GetComponent<SpriteView>()) {
        Color c = sprite->color();
        // With a hold share of 0.3, t = 0.65 gives 1 - 0.35 / 0.7 = 0.5. A share of 1 never
        // reaches the division, as t stops at 1.
        c.a = t <= m_fHoldShare ? 1.f : 1 - (t - m_fHoldShare) / (1 - m_fHoldShare);
        sprite->SetColor(c);
    }
}
