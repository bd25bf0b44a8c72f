/*
 * Adds a helmet overlay to the armoured soldier: the steps here call SoldierArmoered for body and
 * armour and do the matching work on m_helmet.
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
    // The base call comes first because it changes the hp tested below. It also breaks the armour
    // at 1 or 0, so a blow that takes hp from 3 to 0 sheds armour and helmet in one call.
    SoldierArmoered::OnHit(iSubHp);
    if (m_bHelmetDestroyed || (hp != 2 && hp != 0))
        return;
    BreakArmour(m_helmet, {{m_prefabHelmetSeg1, {-0.13f, 0.45f}, {-1, -1}, 45},
                           {m_prefabHelmetSeg2, {0.071f, 0.49f}, {1, 1}, -30}});
    m_bHelmetDestroyed = true;
}

void SoldierFullArmored::OnHitBySnowBallSlowDownProc() {
    SoldierArmoered::OnHitBySnowBallSlowDownProc();
    SlowDownOverlay(m_helmet);
}

void SoldierFullArmored::SnowBallSlowDownOverProc() {
    SoldierArmoered::SnowBallSlowDownOverProc();
    ResumeOverlay(m_helmet);
}
