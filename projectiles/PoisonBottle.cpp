#include "projectiles/PoisonBottle.h"

#include "core/SFXPlayer.h"
#include "enemies/SoldierManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Collision2D.h"

CK_METHODS(PoisonBottle)

void PoisonBottle::OnCollisionEnter2D(const Collision2D& collision) {
    const GameObject& other = *collision.gameObject;
    if (other.CompareTag("Ball") || other.CompareTag("SnowBall") || gameObject().IsDestroying())
        return;
    const Vec3 p = transform().position();
    if (SoldierManager* manager = SoldierManager::Instance())
        manager->HitSoldiersByExplosion(p, kRadius, kDamage);
    Instantiate(prefabSmoke, p);
    Destroy(&gameObject());
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("gas");
}
