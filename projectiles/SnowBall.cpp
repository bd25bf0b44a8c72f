#include "projectiles/SnowBall.h"

#include "core/SFXPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Collision2D.h"

CK_METHODS(SnowBall)

void SnowBall::OnCollisionEnter2D(const Collision2D& collision) {
    const GameObject& other = *collision.gameObject;
    if (other.CompareTag("SnowBall") || other.CompareTag("Ball") || gameObject().IsDestroying())
        return;
    Instantiate(prefabSmoke, transform().position());
    Destroy(&gameObject());
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("snowball");
}
