/*
 * Runs a sorcerer from walk-in to removal. StartProc awaits Appear, Stand and UseMagic in turn,
 * and m_iMoveStep carries the progress: StepUpdate raises it to 1 when the walk ends, a delayed
 * MoveStepAdd to 2. Hits and snowballs count only once Stand has made it attackable, and can lead
 * to Die, which gives the reward; PlayDeath removes the root, and OnDestroy reports to
 * SoldierManager.
 */
#include "enemies/Sorcerer.h"

#include <algorithm>
#include <string>

#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "core/ThrownObject.h"
#include "enemies/SoldierManager.h"
#include "kinds/Tags.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/motion/Animator.h"
#include "platform/physics/Contact.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"

CK_METHODS(Sorcerer, CK_METHOD(Sorcerer, SnowBallSlowDownOver))

void Sorcerer::Start() {
    RunSequence(StartProc());
}

Sequence Sorcerer::StartProc() {
    co_await Appear();
    co_await Stand();
    co_await UseMagic();
}

Sequence Sorcerer::Appear() {
    m_posDestination = {m_iDirection == 1 ? kStandLeftX : kStandRightX, kStandY, 0};
    Node* root = objSoldier.get();
    m_posBegin = root ? root->transform.position() : transform().position();
    // Set last, because StepUpdate moves the root from m_posBegin to m_posDestination as soon as
    // it sees this flag.
    m_bAppear = true;
    co_await WaitUntil([this] { return m_iMoveStep == 1; });
    co_await NextFrame();
}

Sequence Sorcerer::Stand() {
    m_bCanBeAttacked = true;
    CallLater(&Sorcerer::MoveStepAdd, kStandSeconds);
    co_await WaitUntil([this] { return m_iMoveStep == 2; });
    co_await NextFrame();
}

Sequence Sorcerer::UseMagic() {
    co_await NextFrame();
}

void Sorcerer::StepUpdate() {
    if (!m_bAppear)
        return;
    m_fTimeCounter += Time::stepSeconds;
    // An appearTime of 0 would divide by zero, so it counts as arrived; with 1, a quarter of a
    // second in gives t 0.25.
    const float t = appearTime > 0 ? Math::Clamp01(m_fTimeCounter / appearTime) : 1.f;
    if (Node* root = objSoldier.get())
        root->transform.SetPosition(m_posBegin + (m_posDestination - m_posBegin) * t);
    if (m_fTimeCounter >= appearTime) {
        m_bAppear = false;
        m_iMoveStep += 1;
    }
}

void Sorcerer::MoveStepAdd() {
    m_iMoveStep += 1;
}

void Sorcerer::TakeSide() {
    // The spawner's left place at x -3.0 gives 1, the right one at 3.5 gives 2. Appear picks the
    // stand position from this, so the side has to be known before then.
    m_iDirection = transform().position().x < 0 ? 1 : 2;
}

void Sorcerer::OnHit(int iSubHp) {
    // PlayDeath clears the flag, so hits during the death clip don't defeat it again.
    if (!m_bCanBeAttacked)
        return;
    const int left = m_iHp - iSubHp;
    m_iHp = std::max(0, left);
    if (left <= 0)
        Die();
}

void Sorcerer::OnContactBegin(const Contact& collision) {
    const Node& other = *collision.node;
    if (other.HasTag(Tags::kBall) || other.HasTag(Tags::kFallingSoldier)) {
        // Bombs and bottles hurt by their blast, which the spawner spreads.
        if (!ThrownObject::Is(other, ThrownKind::Bomb) &&
            !ThrownObject::Is(other, ThrownKind::Poison))
            OnHit(1);
    } else if (other.HasTag(Tags::kSnowBall) && m_bCanBeAttacked) {
        OnHitBySnowBall();
    }
}

// The caller has checked m_bCanBeAttacked, which matters because the freeze takes its points
// straight from m_iHp, without OnHit's check.
void Sorcerer::OnHitBySnowBall() {
    if (m_frost.CountHit())
        OnHitBySnowBallFreezeProc();
    else
        OnHitBySnowBallSlowDownProc();
}

void Sorcerer::OnHitBySnowBallSlowDownProc() {
    m_frost.StartSlowDown();
    if (SpriteView* sprite = BodySprite())
        sprite->SetMaterialColor(FrostState::SlowDownTint());
    CallLater("SnowBallSlowDownOver", FrostState::kSlowDownSeconds);
}

void Sorcerer::OnHitBySnowBallFreezeProc() {
    m_frost.StartFreeze();
    if (SpriteView* sprite = BodySprite())
        sprite->SetMaterialColor(FrostState::FreezeTint());
    m_iHp -= FrostState::kFreezeDamage;
    if (m_iHp <= 0)
        Die();
}

void Sorcerer::SnowBallSlowDownOver() {
    // Each slow-down hit schedules its own call, so several can be pending; FrostState tells
    // whether this one ends the effect.
    if (m_frost.SlowDownTimerOver())
        SnowBallSlowDownOverProc();
}

void Sorcerer::SnowBallSlowDownOverProc() {
    m_frost.EndSeries();
    if (SpriteView* sprite = BodySprite())
        sprite->SetMaterialColor(Color::white());
}

void Sorcerer::SnowBallFrozenOver() {
    SnowBallSlowDownOverProc();
    m_frost.DropTimers();
}

void Sorcerer::Die() {
    if (MainGame* game = MainGame::Instance())
        game->CountDefeat(kind);
    // Draws 0 to 5, so a sound plays five times in six, one of hit0 to hit4.
    if (Random::Range(0, 6) <= 4)
        PlaySound(("hit" + std::to_string(Random::Range(0, 5))).c_str());
    // One value in five, a 20 percent chance, gives the gold gem.
    const Template* gem = Random::Range(0, 5) == 3 ? prefabGoldGem : prefabGem;
    Spawn(gem, transform().position());
}

void Sorcerer::PlayDeath() {
    m_bCanBeAttacked = false;
    if (Animator* animator = RootAnimator())
        animator->Play("Sorcerer_die");
    if (Node* root = objSoldier.get())
        Destroy(root, kDieSeconds);
}

void Sorcerer::OnDestroy() {
    SoldierManager* manager = SoldierManager::Instance();
    // With the manager gone or being destroyed, there are no counts left to keep.
    if (!manager || manager->IsDestroying())
        return;
    manager->ReduceSoldierCount(SoldierType::Sorcerer);
    // Direction 1 frees place 0 and direction 2 frees place 1. The place is free at once, though
    // the count drops later.
    if (m_iDirection == 1 || m_iDirection == 2)
        manager->RemoveSorcererPosIndex(m_iDirection - 1);
}

SpriteView* Sorcerer::BodySprite() const {
    return GetComponent<SpriteView>();
}

void Sorcerer::SetBodySprite(const char* sSprite) {
    if (SpriteView* sprite = BodySprite())
        sprite->SetSprite(Resources::LoadSprite(sSprite));
}

Animator* Sorcerer::RootAnimator() const {
    Node* root = objSoldier.get();
    return root ? root->GetComponent<Animator>() : nullptr;
}

void Sorcerer::PlaySound(const char* sName) {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound(sName);
}
