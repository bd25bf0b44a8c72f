#include "projectiles/Bomb.h"

#include "core/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"

CK_METHODS(Bomb)

namespace {
constexpr int kFlickerMin = -6;
constexpr int kFlickerMaxExclusive = 6;
// The blast is felt: a short shake of the camera, a few pixels at most.
constexpr float kShakeAmplitude = 0.07f;
constexpr float kShakeSeconds = 0.3f;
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
    if (Node* explosion = Burst(collision, kRadius, kDamage, m_prefabExplosion, "bom")) {
        Destroy(explosion, kExplosionSeconds);
        CameraShake::ShakeMain(kShakeAmplitude, kShakeSeconds);
    }
}
