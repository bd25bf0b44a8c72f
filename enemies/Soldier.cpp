/*
 * Drives a climbing enemy as a state machine whose states are set mostly from its animation.
 * StepUpdate moves the root by the current action, while the animation's calls switch that action:
 * rising, climbing with rests, jumping the edge, then chasing the king or falling. Velocity,
 * canBeAttacked, the collider and the animator's speed are shared by all of this, and a speed of 0
 * marks a halted body whose speed the slow-down code leaves alone. Contacts lead to OnHit or to
 * the snowball rules, where FrostState counts and this code applies the effects and schedules
 * their ends.
 */
#include "enemies/Soldier.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/HitFlash.h"
#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "core/ThrownObject.h"
#include "enemies/SoldierManager.h"
#include "kinds/BonusType.h"
#include "kinds/Tags.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/motion/Animator.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteView.h"

// CallLater names the two snowball methods as text, so a rename has to be made here and there
// alike.
CK_METHODS(Soldier, CK_METHOD(Soldier, Appear), CK_METHOD(Soldier, Climb), CK_METHOD(Soldier, Rest),
           CK_METHOD(Soldier, Jump), CK_METHOD(Soldier, JumpToTop),
           CK_METHOD(Soldier, ChaseTheKing), CK_METHOD(Soldier, Fall),
           CK_METHOD(Soldier, Disappear), CK_METHOD(Soldier, SnowBallSlowDownOver),
           CK_METHOD(Soldier, SnowBallFrozenOver))

namespace {
constexpr float kWalkSpeed = 2;
constexpr float kFallSpeed = -3;
constexpr float kFrozenFallSpeed = -4;
constexpr float kOilSlide = -0.25f;
constexpr float kReachKing = 0.1f;
constexpr float kSlowFactor = 0.3f;
constexpr float kSlowAnimSpeed = 0.3f;
constexpr float kFrozenAnimSpeed = 0.01f;
constexpr float kDisappearDelay = 0.5f;
constexpr float kPieceLifetime = 4.2f;
constexpr int kOilMagic = static_cast<int>(BonusType::Skill_Oil);
}  // namespace

// Movement goes to the root, facing to the body itself; without a root set, the body's own
// transform is moved.
Transform& Soldier::Root() const {
    Node* root = objSoldier.get();
    return root ? root->transform : transform();
}

Animator* Soldier::BodyAnimator() const {
    return GetComponent<Animator>();
}

SpriteView* Soldier::BodySprite() const {
    return GetComponent<SpriteView>();
}

PolygonCollider* Soldier::BodyCollider() const {
    return GetComponent<PolygonCollider>();
}

Animator* Soldier::OverlayAnimator(const Ref<Node>& overlay) {
    return overlay ? overlay->GetComponent<Animator>() : nullptr;
}

SpriteView* Soldier::OverlaySprite(const Ref<Node>& overlay) {
    return overlay ? overlay->GetComponent<SpriteView>() : nullptr;
}

// A stopped overlay keeps its speed of 0 but still takes the tint.
void Soldier::SlowDownOverlay(const Ref<Node>& overlay) {
    if (Animator* animator = OverlayAnimator(overlay); animator && animator->speed != 0)
        animator->speed = kSlowAnimSpeed;
    if (SpriteView* sprite = OverlaySprite(overlay))
        sprite->SetMaterialColor(FrostState::SlowDownTint());
}

void Soldier::ResumeOverlay(const Ref<Node>& overlay) {
    if (Animator* animator = OverlayAnimator(overlay); animator && animator->speed != 0)
        animator->speed = 1;
    if (SpriteView* sprite = OverlaySprite(overlay))
        sprite->SetMaterialColor(Color::white());
}

void Soldier::FreezeOverlay(const Ref<Node>& overlay, float fBodySpeed) {
    if (SpriteView* sprite = OverlaySprite(overlay))
        sprite->SetMaterialColor(FrostState::FreezeTint());
    if (Animator* animator = OverlayAnimator(overlay))
        animator->speed = fBodySpeed;
}

void Soldier::BringOverlayToTop(const Ref<Node>& overlay) {
    if (SpriteView* sprite = OverlaySprite(overlay)) {
        sprite->sortingLayerID = SortingLayer::Default;
        // One above the order 0 that JumpToTop gives the body in the same layer.
        sprite->sortingOrder = 1;
    }
}

void Soldier::PlayOverlayState(const Ref<Node>& overlay, const char* sState) {
    if (Animator* animator = OverlayAnimator(overlay))
        animator->Play(sState);
}

void Soldier::PlaySound(const std::string& sName) {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound(sName);
}

void Soldier::OnCreate() {
    hp = 1;
    if (PolygonCollider* collider = BodyCollider())
        collider->SetEnabled(false);
}

void Soldier::StepUpdate() {
    const float dt = Time::stepSeconds;
    switch (soldierAction) {
        case SoldierAction::Appear: {
            timeCounter += dt;
            // An appearTime of zero or less cannot be divided by, so it counts as arrived;
            // otherwise 0.25 s of a 1 s rise puts the root a quarter of the way.
            const float t = appearTime > 0 ? Math::Clamp01(timeCounter / appearTime) : 1.f;
            Root().SetPosition(posBegin + (posDestination - posBegin) * t);
            break;
        }
        case SoldierAction::Climb:
        case SoldierAction::Fall:
            MoveStraight(dt);
            break;
        case SoldierAction::Rest: {
            const MainGame* game = MainGame::Instance();
            // With the oil skill a resting soldier slips down at a quarter of its climbing speed:
            // 1.24 gives 0.31 units per second.
            if (game && game->playerConfig.GetSkillIndexByMagic(kOilMagic) != -1)
                Root().Translate({0, velocity * dt * kOilSlide, 0});
            break;
        }
        case SoldierAction::ChaseTheKing:
            ChaseStep(dt);
            break;
        default:
            break;
    }
}

void Soldier::MoveStraight(float fDt) {
    Root().Translate({0, velocity * fDt, 0});
    if (Root().position().y >= kJumpY) {
        // The flag, once set, keeps later steps from turning the soldier again.
        if (Animator* animator = BodyAnimator(); animator && !animator->GetBool("Jump")) {
            animator->SetBool("Jump", true);
            if (const MainGame* game = MainGame::Instance())
                FaceTowards(game->GetKingTargetPosX() - Root().position().x);
        }
    }
}

void Soldier::ChaseStep(float fDt) {
    Root().Translate({velocity * fDt, 0, 0});
    MainGame* game = MainGame::Instance();
    const float kx = game ? game->GetKingTargetPosX() : 0.f;
    const float x = Root().position().x;
    if (std::fabs(kx - x) < kReachKing) {
        Spawn(prefabSmoke, Root().position());
        // GameOver follows only when KingFall answers true; the soldier is used up either way.
        if (game && game->KingFall()) {
            game->GameOver();
            if (SoldierManager* manager = SoldierManager::Instance())
                manager->StopAllSoldiers();
        }
        Destroy(&Root().node());
        PlaySound("fight");
    } else if ((kx > x && velocity < 0) || (kx < x && velocity > 0)) {
        // The king is now behind, by his move or by overshooting, so the chase starts anew with
        // the opposite sign: at x 1 moving at 2 with the king at 0, velocity becomes -2.
        ChaseTheKing();
    }
}

void Soldier::FaceTowards(float fDirX) {
    Vec3 euler = transform().localEulerAngles();
    // A half turn about y mirrors the sprite; a direction of 0 counts as facing +x.
    euler.y = fDirX < 0 ? 180.f : 0.f;
    transform().SetLocalEulerAngles(euler);
}

void Soldier::Appear() {
    soldierAction = SoldierAction::Appear;
    posBegin = Root().position();
    posDestination = {posBegin.x, kAppearY, 0};
    canBeAttacked = false;
    const int d = Random::Range(1, 3);
    if (Animator* animator = BodyAnimator())
        animator->SetInteger("Direction", d);
    m_iClimbDir = d;
}

void Soldier::Climb() {
    timeCounter = 0;
    soldierAction = SoldierAction::Climb;
    canBeAttacked = true;
    // Alternates between 1 and 2: 1 + 1 is below 3 and gives 2, 2 + 1 is not and gives 1.
    m_iClimbDir = m_iClimbDir + 1 < 3 ? m_iClimbDir + 1 : 1;
    FaceTowards(1);  // the back view after a mirrored leap
    if (PolygonCollider* collider = BodyCollider(); collider && !collider->IsRunning())
        collider->SetEnabled(true);
}

void Soldier::Rest() {
    soldierAction = SoldierAction::Rest;
}

// From the leap on hits cost no hp, although the collider is left on until ChaseTheKing.
void Soldier::Jump() {
    canBeAttacked = false;
}

void Soldier::JumpToTop() {
    if (SpriteView* sprite = BodySprite()) {
        sprite->sortingLayerID = SortingLayer::Default;
        sprite->sortingOrder = 0;
    }
}

void Soldier::ChaseTheKing() {
    soldierAction = SoldierAction::ChaseTheKing;
    const MainGame* game = MainGame::Instance();
    const float kx = game ? game->GetKingTargetPosX() : 0.f;
    posBegin = Root().position();
    posDestination = {kx, posBegin.y, 0};
    velocity = posBegin.x < kx ? kWalkSpeed : -kWalkSpeed;
    FaceTowards(velocity);
    if (PolygonCollider* collider = BodyCollider())
        collider->SetEnabled(false);
}

void Soldier::Fall() {
    canBeAttacked = false;
    velocity = kFallSpeed;
    soldierAction = SoldierAction::Fall;
    if (PolygonCollider* collider = BodyCollider())
        collider->SetEnabled(false);
}

void Soldier::Disappear() {
    Destroy(&Root().node(), kDisappearDelay);
}

void Soldier::Stop() {
    if (Animator* animator = BodyAnimator())
        animator->speed = 0;
    soldierAction = SoldierAction::Stop;
}

void Soldier::OnContactBegin(const Contact& collision) {
    const Node& other = *collision.node;
    Log::Line("Soldier touched by " + other.tag);
    if (other.HasTag(Tags::kBall) || other.HasTag(Tags::kFallingSoldier)) {
        // Bombs and poison do no damage by touch here, and the sounds below are played even when
        // the soldier cannot be hurt.
        if (!ThrownObject::Is(other, ThrownKind::Bomb) &&
            !ThrownObject::Is(other, ThrownKind::Poison))
            OnHit(1);
        if (ThrownObject::Is(other, ThrownKind::Ball) ||
            ThrownObject::Is(other, ThrownKind::BigBall))
            PlaySound("barrelhit" + std::to_string(Random::Range(0, 3)));
        else if (ThrownObject::Is(other, ThrownKind::Wood))
            PlaySound("wood");
    } else if (other.HasTag(Tags::kSnowBall) && canBeAttacked) {
        OnHitBySnowBall();
    }
}

// Takes damage and, with no hp left, picks the fall. The root is not moved here: the animator gets
// a direction, and the fall itself starts when the animation calls Fall.
void Soldier::OnHit(int iSubHp) {
    if (canBeAttacked) {
        hp = std::max(0, hp - iSubHp);
        HitFlash::On(node(), BodySprite());
    }
    if (hp > 0)
        return;
    Animator* animator = BodyAnimator();
    if (animator) {
        animator->SetInteger("FallDirection", Random::Range(1, 3));
        // At speed 0 the animator would never get to play the fall.
        if (animator->speed == 0)
            animator->speed = 1;
    }
    PopUpGem();
    PlayHitSound();
}

// Also counts the defeat, so both deaths, by hit and by frost, pass through here.
void Soldier::PopUpGem() {
    if (MainGame* game = MainGame::Instance())
        game->CountDefeat(kind);
    // The upper bound is excluded, so 3 comes up once in ten.
    const Template* gem = Random::Range(0, 10) == 3 ? prefabGoldGem : prefabGem;
    Spawn(gem, Root().position());
}

void Soldier::PlayHitSound() {
    if (Random::Range(0, 6) > 4)
        return;
    PlaySound("hit" + std::to_string(Random::Range(0, 5)));
}

void Soldier::BreakOffPiece(const Template* pPiece, Vec3 pos, Vec2 impulse, float fSpin) {
    Node* piece = Spawn(pPiece, pos);
    if (!piece)
        return;
    if (Body* body = piece->GetComponent<Body>()) {
        body->ApplyImpulse(impulse);
        body->SetAngularVelocity(fSpin);
    }
    Destroy(piece, kPieceLifetime);
}

void Soldier::BreakArmour(const Ref<Node>& overlay, std::initializer_list<ArmourPiece> pieces) {
    // A missing overlay is no obstacle: the pieces still fly, placed from the body and not from
    // the root.
    if (Node* obj = overlay.get())
        obj->SetActive(false);
    const Vec3 p = transform().position();
    for (const ArmourPiece& piece : pieces)
        BreakOffPiece(piece.pPiece, {p.x + piece.offset.x, p.y + piece.offset.y, p.z},
                      piece.impulse, piece.fSpin);
    PlaySound("armorcrash");
}

void Soldier::OnHitBySnowBall() {
    if (!canBeAttacked)
        return;
    if (m_frost.CountHit())
        OnHitBySnowBallFreezeProc();
    else
        OnHitBySnowBallSlowDownProc();
}

void Soldier::OnHitBySnowBallSlowDownProc() {
    m_frost.StartSlowDown();
    if (Animator* animator = BodyAnimator(); animator && animator->speed != 0) {
        animator->speed = kSlowAnimSpeed;
        velocityBackup = velocity;
        velocity *= kSlowFactor;
    }
    if (SpriteView* sprite = BodySprite())
        sprite->SetMaterialColor(FrostState::SlowDownTint());
    // Each slowing hit schedules its own call. Hits at 0 s and 2 s call back at 5 s and 7 s, and
    // the slow-down lasts until the second.
    CallLater("SnowBallSlowDownOver", FrostState::kSlowDownSeconds);
}

void Soldier::OnHitBySnowBallFreezeProc() {
    m_frost.StartFreeze();
    if (SpriteView* sprite = BodySprite())
        sprite->SetMaterialColor(FrostState::FreezeTint());
    // An hp of 1 falls to -3 and the soldier dies; 6 leaves 2 and a frozen survivor.
    hp -= FrostState::kFreezeDamage;
    Animator* animator = BodyAnimator();
    if (hp <= 0) {
        // Frozen to death: the body drops as a physical block that hurts whoever it lands
        // on, until the ground removes the soldier.
        canBeAttacked = false;
        velocity = kFrozenFallSpeed;
        // Set here and not through Fall, which would disable the collider the falling block needs
        // to touch others.
        soldierAction = SoldierAction::Fall;
        node().tag = Tags::kFallingSoldier;
        node().AddComponent<Body>();
        // Zero also keeps a thaw still pending from replacing the fall's velocity in
        // SnowBallSlowDownOverProc.
        if (animator)
            animator->speed = 0;
        PopUpGem();
        PlayHitSound();
    } else if (m_frost.SnowBallHitCount() == FrostState::kFreezeHits) {
        // Slow but not 0, since SnowBallSlowDownOverProc would skip a halted animator and the thaw
        // would never restore its speed.
        if (animator)
            animator->speed = kFrozenAnimSpeed;
        // Scheduled by the third hit alone; a further one costs hp without prolonging the freeze.
        CallLater("SnowBallFrozenOver", FrostState::kFreezeSeconds);
    }
}

void Soldier::SnowBallSlowDownOver() {
    // False while other timers run or a freeze holds, which SnowBallFrozenOver ends instead.
    if (m_frost.SlowDownTimerOver())
        SnowBallSlowDownOverProc();
}

void Soldier::SnowBallSlowDownOverProc() {
    m_frost.EndSeries();
    if (Animator* animator = BodyAnimator(); animator && animator->speed != 0) {
        animator->speed = 1;
        velocity = velocityBackup;
    }
    if (SpriteView* sprite = BodySprite())
        sprite->SetMaterialColor(Color::white());
}

void Soldier::SnowBallFrozenOver() {
    SnowBallSlowDownOverProc();
    m_frost.DropTimers();
}

void Soldier::OnDestroy() {
    SoldierManager* manager = SoldierManager::Instance();
    // The count drops however the soldier went, but not while the manager itself is being torn
    // down.
    if (manager && !manager->IsDestroying())
        manager->ReduceSoldierCount(SoldierType::Soldier);
}
