/*
 * Adds a helmet layer on top of the armoured soldier by running the parent's step and repeating it
 * on the helmet overlay, with its own flag so the helmet breaks once.
 */
#include "enemies/SoldierFullArmored.h"

#include "platform/core/Node.h"

CK_METHODS(SoldierFullArmored)

void SoldierFullArmored::OnCreate() {
    hp = 3;
}

void SoldierFullArmored::Jump() {
    SoldierArmoered::Jump();
    PlayOverlayState(m_helmet, "Helmet_jump");
}

void SoldierFullArmored::Climb() {
    PlayOverlayState(m_helmet, m_iClimbDir == 1 ? "Helmet_climbleft" : "Helmet_climbright");
    SoldierArmoered::Climb();
}

void SoldierFullArmored::JumpToTop() {
    SoldierArmoered::JumpToTop();
    BringOverlayToTop(m_helmet);
}

void SoldierFullArmored::OnHit(int iSubHp) {
    SoldierArmoered::OnHit(iSubHp);
    // The parent call has already run its armour test, which declines at hp 2, so only the helmet
    // goes there. A single hit down to 0 sheds armour and helmet pieces in the same call.
    if (m_bHelmetDestroyed || (hp != 2 && hp != 0))
        return;
    if (Node* helmet = m_helmet.get())
        helmet->SetActive(false);
    const Vec3 p = transform().position();
    BreakOffPiece(m_prefabHelmetSeg1, {p.x - 0.13f, p.y + 0.45f, p.z}, {-1, -1}, 45);
    BreakOffPiece(m_prefabHelmetSeg2, {p.x + 0.071f, p.y + 0.49f, p.z}, {1, 1}, -30);
    m_bHelmetDestroyed = true;
    PlaySound("armorcrash");
}

void SoldierFullArmored::OnHitBySnowBallSlowDownProc() {
    SoldierArmoered::OnHitBySnowBallSlowDownProc();
    SlowDownOverlay(m_helmet);
}

void SoldierFullArmored::SnowBallSlowDownOverProc() {
    SoldierArmoered::SnowBallSlowDownOverProc();
    ResumeOverlay(m_helmet);
}
