#include "projectiles/Bomb.h"

#include "core/SFXPlayer.h"
#include "enemies/SoldierManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/physics/Collision2D.h"

CK_METHODS(Bomb)

namespace {
constexpr int kFlickerMin = -6;
constexpr int kFlickerMaxExclusive = 6;
}  // namespace

void Bomb::Update() {
    GameObject* fire = m_fire.get();
    if (!fire)
        return;
    // The flame flickers around upright while the bomb spins.
    const Vec3 euler = transform().eulerAngles();
    const int r = Random::Range(kFlickerMin, kFlickerMaxExclusive);
    fire->transform.SetEulerAngles({euler.x, euler.y, static_cast<float>(r)});
}

void Bomb::OnCollisionEnter2D(const Collision2D& collision) {
    const GameObject& other = *collision.gameObject;
    if (other.CompareTag("Ball") || other.CompareTag("SnowBall") || gameObject().IsDestroying())
        return;
    const Vec3 p = transform().position();
    if (SoldierManager* manager = SoldierManager::Instance())
        manager->HitSoldiersByExplosion(p, kRadius, kDamage);
    GameObject* explosion = Instantiate(m_prefabExplosion, p);
    Destroy(&gameObject());
    if (explosion)
        Destroy(explosion, kExplosionSeconds);
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("bom");
}
