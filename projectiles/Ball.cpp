/*
 * Carries a thrown object from launch to removal: OnThrow sets it moving, StepUpdate pushes it
 * with the wind, and long contact ends in DoWhenStuck. Burst and the stuck fade both destroy the
 * node, and OnDestroy releases the throw gate whichever of them ended it.
 */
#include "projectiles/Ball.h"

#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "enemies/SoldierManager.h"
#include "kinds/Tags.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/motion/Tween.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/render/SpriteView.h"

CK_METHODS(Ball)

namespace {
constexpr float kStuckFadeSeconds = 1;
}  // namespace

Body* Ball::body() const {
    return GetComponent<Body>();
}

void Ball::OnThrow(Vec2 vec2Force) {
    if (Body* rb = body()) {
        // Scaling by mass gives light and heavy objects the same launch speed. A force of {-3, 5}
        // on mass 2 is an impulse of {-6, 10} with spin +45; a rightward one spins at -45.
        const float mass = rb->mass();
        rb->ApplyImpulse(vec2Force * mass);
        rb->SetAngularVelocity(vec2Force.x * mass < 0 ? kSpin : -kSpin);
    }
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("throw");
}

Node* Ball::Burst(const Contact& collision, float fRadius, int iDamage, const Template* pEffect,
                  const char* sSound) {
    const Node& other = *collision.node;
    if (other.HasTag(Tags::kBall) || other.HasTag(Tags::kSnowBall) || node().IsDestroying())
        return nullptr;
    const Vec3 p = transform().position();
    if (SoldierManager* manager = SoldierManager::Instance())
        manager->HitSoldiersByExplosion(p, fRadius, iDamage);
    // With no effect to spawn the result is null, yet the damage, removal and sound still happen.
    Node* effect = Spawn(pEffect, p);
    Destroy(&node());
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound(sSound);
    return effect;
}

void Ball::StepUpdate() {
    const MainGame* game = MainGame::Instance();
    const int dir = game ? game->WindDirection() : 0;
    if (dir == 0)
        return;
    // Direction 1 blows towards negative x, any other non-zero value towards positive x.
    if (Body* rb = body())
        rb->ApplyForce({dir == 1 ? -kWindForce : kWindForce, 0});
}

void Ball::OnContactStay(const Contact&) {
    // Testing for equality calls DoWhenStuck once per run; the count climbs past the limit until a
    // contact ends.
    if (++m_iCollisionStayCount == kStuckReports) {
        Log::Line("投掷物被卡住了。");
        DoWhenStuck();
    }
}

void Ball::OnContactEnd(const Contact&) {
    m_iCollisionStayCount = 0;
}

void Ball::DoWhenStuck() {
    if (node().HasTag(Tags::kSegments))
        return;
    SpriteView* sprite = GetComponent<SpriteView>();
    if (!sprite)
        return;
    // The node may go before the fade is over, so completion tests this Ref before destroying it.
    Ref<Node> self(&node());
    Tween::To([sprite] { return sprite->materialColor().a; },
              [sprite](float a) {
                  Color c = sprite->materialColor();
                  c.a = a;
                  sprite->SetMaterialColor(c);
              },
              0, kStuckFadeSeconds, &node())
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
    // ThrowEnable may still refuse after this, so it is asked before the launch is enabled.
    game->playerConfig.EnableThrowBall(true);
    if (game->playerConfig.ThrowEnable())
        game->EnableBallToLaunch(true);
}
