#include "projectiles/Ball.h"

#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "enemies/SoldierManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/motion/Tween.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

CK_METHODS(Ball, CK_METHOD(Ball, DoWhenStuck))

namespace {
constexpr float kStuckFadeSeconds = 1;
}  // namespace

Rigidbody2D* Ball::body() const {
    return GetComponent<Rigidbody2D>();
}

void Ball::OnThrow(Vec2 vec2Force) {
    if (Rigidbody2D* rb = body()) {
        const float mass = rb->mass();
        rb->AddForce(vec2Force * mass, ForceMode2D::Impulse);
        rb->SetAngularVelocity(vec2Force.x * mass < 0 ? kSpin : -kSpin);
    }
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("throw");
}

GameObject* Ball::Burst(const Collision2D& collision, float fRadius, int iDamage,
                        const Template* pEffect, const char* sSound) {
    const GameObject& other = *collision.gameObject;
    if (other.CompareTag("Ball") || other.CompareTag("SnowBall") || gameObject().IsDestroying())
        return nullptr;
    const Vec3 p = transform().position();
    if (SoldierManager* manager = SoldierManager::Instance())
        manager->HitSoldiersByExplosion(p, fRadius, iDamage);
    GameObject* effect = Instantiate(pEffect, p);
    Destroy(&gameObject());
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound(sSound);
    return effect;
}

void Ball::FixedUpdate() {
    const MainGame* game = MainGame::Instance();
    const int dir = game ? game->WindDirection() : 0;
    if (dir == 0)
        return;
    if (Rigidbody2D* rb = body())
        rb->AddForce({dir == 1 ? -kWindForce : kWindForce, 0}, ForceMode2D::Force);
}

void Ball::OnCollisionStay2D(const Collision2D&) {
    if (++m_iCollisionStayCount == kStuckReports) {
        Debug::Log("投掷物被卡住了。");
        DoWhenStuck();
    }
}

void Ball::OnCollisionExit2D(const Collision2D&) {
    m_iCollisionStayCount = 0;
}

void Ball::DoWhenStuck() {
    if (gameObject().CompareTag("Segments"))
        return;
    SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    if (!sprite)
        return;
    Ref<GameObject> self(&gameObject());
    Tween::To([sprite] { return sprite->materialColor().a; },
              [sprite](float a) {
                  Color c = sprite->materialColor();
                  c.a = a;
                  sprite->SetMaterialColor(c);
              },
              0, kStuckFadeSeconds, &gameObject())
        .OnComplete([self] {
            if (self)
                Destroy(self.get());
        });
}

void Ball::OnDestroy() {
    ReleaseThrowGate();
}

void Ball::ReleaseThrowGate() {
    MainGame* game = MainGame::Instance();
    if (!game || game->IsDestroying())
        return;
    game->playerConfig.EnableThrowBall(true);
    if (game->playerConfig.ThrowEnable())
        game->EnableBallToLaunch(true);
}
