/*
 * Pairs the soldier's climbing, jumping and snowball effects with matching steps on the armour
 * overlay, and after a hit reads the hp that Soldier leaves to decide whether the armour breaks
 * off.
 */
#include "enemies/SoldierArmoered.h"

#include "platform/core/Node.h"
#include "platform/motion/Animator.h"

CK_METHODS(SoldierArmoered)

void SoldierArmoered::OnCreate() {
    hp = 2;
}

void SoldierArmoered::Jump() {
    canBeAttacked = false;
    if (Animator* animator = OverlayAnimator(m_armor))
        animator->SetBool("Jump", true);
}

void SoldierArmoered::Climb() {
    PlayOverlayState(m_armor, m_iClimbDir == 1 ? "Armor_climbleft" : "Armor_climbright");
    Soldier::Climb();
}

void SoldierArmoered::JumpToTop() {
    Soldier::JumpToTop();
    BringOverlayToTop(m_armor);
}

void SoldierArmoered::OnHit(int iSubHp) {
    Soldier::OnHit(iSubHp);
    // From 2 points, a hit that leaves 1 or 0 sheds the armour; the flag keeps the later drop from
    // 1 to 0 from shedding it a second time.
    if (m_bArmorDestroyed || (hp != 1 && hp != 0))
        return;
    BreakArmour(m_armor, {{m_prefabArmorSeg1, {0, 0}, {0, 1}, 45},
                          {m_prefabArmorSeg2, {-0.1f, -0.2f}, {-1, 1}, -30},
                          {m_prefabArmorSeg3, {0.1f, -0.2f}, {1, 1}, 30}});
    m_bArmorDestroyed = true;
}

void SoldierArmoered::OnHitBySnowBallSlowDownProc() {
    Soldier::OnHitBySnowBallSlowDownProc();
    SlowDownOverlay(m_armor);
}

void SoldierArmoered::OnHitBySnowBallFreezeProc() {
    Soldier::OnHitBySnowBallFreezeProc();
    const Animator* body = BodyAnimator();
    FreezeOverlay(m_armor, body ? body->speed : 0.f);
}

void SoldierArmoered::SnowBallSlowDownOverProc() {
    Soldier::SnowBallSlowDownOverProc();
    ResumeOverlay(m_armor);
}
