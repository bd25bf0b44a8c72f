/*
 * Keeps a second sprite layer, the armour, in step with the body. The climbing, sorting and frost
 * overrides pair the base soldier's step with the same step on the overlay, and OnHit sheds that
 * overlay once.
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
    // This reads hp after the base class has handled the hit. A subclass starting at 3 keeps its
    // armour at hp 2 and loses it at 1; testing 0 as well covers a hit that skips 1.
    if (m_bArmorDestroyed || (hp != 1 && hp != 0))
        return;
    if (Node* armor = m_armor.get())
        armor->SetActive(false);
    const Vec3 p = transform().position();
    BreakOffPiece(m_prefabArmorSeg1, p, {0, 1}, 45);
    BreakOffPiece(m_prefabArmorSeg2, {p.x - 0.1f, p.y - 0.2f, p.z}, {-1, 1}, -30);
    BreakOffPiece(m_prefabArmorSeg3, {p.x + 0.1f, p.y - 0.2f, p.z}, {1, 1}, 30);
    m_bArmorDestroyed = true;
    PlaySound("armorcrash");
}

void SoldierArmoered::OnHitBySnowBallSlowDownProc() {
    Soldier::OnHitBySnowBallSlowDownProc();
    SlowDownOverlay(m_armor);
}

void SoldierArmoered::OnHitBySnowBallFreezeProc() {
    Soldier::OnHitBySnowBallFreezeProc();
    // Read after the base freeze step, so the overlay gets the speed that step left on the body.
    const Animator* body = BodyAnimator();
    FreezeOverlay(m_armor, body ? body->speed : 0.f);
}

void SoldierArmoered::SnowBallSlowDownOverProc() {
    Soldier::SnowBallSlowDownOverProc();
    ResumeOverlay(m_armor);
}
