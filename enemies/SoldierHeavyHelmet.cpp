/*
 * Splits ball strikes by height and turns the result into damage. OnContactBegin passes OnHit
 * either 1 point for the helmet or a killing blow for the body below it; OnHit then starts the
 * fall itself or lets Soldier take the points and picks the helmet's damage from the hp left. The
 * climbing, jumping and slow-down steps keep the helmet overlay matched to the body.
 */
#include "enemies/SoldierHeavyHelmet.h"

#include "kinds/Tags.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/motion/Animator.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"

CK_METHODS(SoldierHeavyHelmet)

namespace {
// A strike this hard goes under the helmet.
constexpr int kKillingBlow = 4;
}  // namespace

void SoldierHeavyHelmet::OnCreate() {
    hp = 4;
}

void SoldierHeavyHelmet::OnContactBegin(const Contact& collision) {
    const Node& other = *collision.node;
    if (!other.HasTag(Tags::kBall)) {
        Soldier::OnContactBegin(collision);
        return;
    }
    const PolygonCollider* collider = BodyCollider();
    const SpriteView* sprite = BodySprite();
    if (!collider || !sprite)
        return;
    const Vec3 otherPos = other.transform.position();
    // The height is taken where the body is nearest the ball's centre, not at the ball itself.
    // With the sprite at y 2 and 1.2 high, t is 2.2: a point at 2.3 costs 1 hit point, one at 2.1
    // kills.
    const Vec2 p = collider->ClosestPoint({otherPos.x, otherPos.y});
    // With the sprite's pivot in its centre this is two thirds of the way up: the helmet.
    const float t = sprite->transform().position().y + sprite->bounds().size.y / 6;
    OnHit(p.y > t ? 1 : kKillingBlow);
}

void SoldierHeavyHelmet::Climb() {
    PlayOverlayState(m_helmet, m_iClimbDir == 1 ? "Helmet_climbleft" : "Helmet_climbright");
    Soldier::Climb();
}

void SoldierHeavyHelmet::Jump() {
    canBeAttacked = false;
    PlayOverlayState(m_helmet, "Helmet_jump");
}

void SoldierHeavyHelmet::OnHit(int iSubHp) {
    if (!canBeAttacked)
        return;
    // This path skips Soldier::OnHit and the crash sound; an explosion of 4 or more damage takes
    // it too.
    if (iSubHp >= kKillingBlow) {
        hp = 0;
        // Range leaves out its upper end, so d is 1 or 2; body and helmet share it to fall the
        // same way.
        const int d = Random::Range(1, 3);
        if (Animator* body = BodyAnimator()) {
            body->SetInteger("FallDirection", d);
            // An animator halted at speed 0 would not play the fall.
            if (body->speed == 0)
                body->speed = 1;
        }
        if (Animator* helmet = OverlayAnimator(m_helmet)) {
            helmet->Play(d == 1 ? "Helmet_fallleft" : "Helmet_fallright");
            if (helmet->speed == 0)
                helmet->speed = 1;
        }
        return;
    }
    Soldier::OnHit(iSubHp);
    const Vec3 p = transform().position();
    SpriteView* helmetSprite = OverlaySprite(m_helmet);
    // The cases follow the hp left after the hit, so the first single point, 4 to 3, sheds piece
    // 1.
    switch (hp) {
        case 3:
            if (helmetSprite)
                helmetSprite->SetSprite(Resources::LoadSprite("heavyhelmet1"));
            BreakOffPiece(m_prefabHelmetSeg1, {p.x - 0.22f, p.y + 0.4f, p.z}, {-1, -1}, 45);
            break;
        case 2:
            if (helmetSprite)
                helmetSprite->SetSprite(Resources::LoadSprite("heavyhelmet2"));
            BreakOffPiece(m_prefabHelmetSeg2, {p.x + 0.22f, p.y + 0.4f, p.z}, {1, -1}, 45);
            break;
        case 1:
            if (Node* helmet = m_helmet.get())
                helmet->SetActive(false);
            BreakOffPiece(m_prefabHelmetSeg3, {p.x - 0.13f, p.y + 0.45f, p.z}, {-1, -1}, 45);
            BreakOffPiece(m_prefabHelmetSeg4, {p.x + 0.071f, p.y + 0.49f, p.z}, {1, 1}, -30);
            break;
        default:
            break;
    }
    PlaySound("armorcrash");
}

void SoldierHeavyHelmet::OnHitBySnowBallSlowDownProc() {
    Soldier::OnHitBySnowBallSlowDownProc();
    SlowDownOverlay(m_helmet);
}

void SoldierHeavyHelmet::SnowBallSlowDownOverProc() {
    Soldier::SnowBallSlowDownOverProc();
    ResumeOverlay(m_helmet);
}
