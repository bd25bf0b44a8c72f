#include "projectiles/Bomb.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"

CK_METHODS(Bomb)

namespace {
constexpr int kFlickerMin = -6;
constexpr int kFlickerMaxExclusive = 6;
}  // namespace

void Bomb::Update() {
    Node* fire = m_fire.get();
    if (!fire)
        return;
    // The flame flickers around upright while the bomb spins.
    const Vec3 euler = transform().eulerAngles();
    const int r = Random::Range(kFlickerMin, kFlickerMaxExclusive);
    fire->transform.SetEulerAngles({euler.x, euler.y, static_cast<float>(r)});
}

void Bomb::OnContactBegin(const Contact& collision) {
    if (Node* explosion = Burst(collision, kRadius, kDamage, m_prefabExplosion, "bom"))
        Destroy(explosion, kExplosionSeconds);
}
