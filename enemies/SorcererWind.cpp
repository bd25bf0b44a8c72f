/*
 * Drives a sorcerer that alternates a wind phase with a calm one until it dies. UseMagic starts
 * the petals once, then loops over UseMagicProc and RestProc, and the m_bDead flag set by Die ends
 * that loop. The wind itself is held by MainGame, so the phases, the frost handlers and Die all
 * switch it there, and skip that step when there is no instance.
 */
#include "enemies/SorcererWind.h"

#include "core/MainGame.h"
#include "enemies/SoldierManager.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"

CK_METHODS(SorcererWind)

void SorcererWind::OnCreate() {
    TakeSide();
    // The sprites face right; on the right the body turns round to face the tower.
    if (m_iDirection == 2)
        transform().SetLocalEulerAngles({0, 180, 0});
}

Sequence SorcererWind::UseMagic() {
    if (!m_bDead)
        if (MainGame* game = MainGame::Instance())
            game->StartPetals();
    while (!m_bDead) {
        co_await UseMagicProc();
        // Death can come while the phase above is awaited; without this second check a dead
        // sorcerer would still go through RestProc.
        if (m_bDead)
            break;
        co_await RestProc();
    }
}

Sequence SorcererWind::UseMagicProc() {
    // The frost counter is tested only here, before a phase begins, so a frozen sorcerer holds
    // back its next wind until the counter is down to 0.
    co_await WaitWhile([this] { return m_frost.SnowBallCounter() > 0; });
    SetBodySprite("sorcerer2_magic");
    ShowMagicRing(true);
    const int d = Random::Range(1, 3);
    if (MainGame* game = MainGame::Instance())
        game->WindBlow(d);
    PlaySound("windmagic");
    co_await WaitSeconds(kBlowSeconds);
}

Sequence SorcererWind::RestProc() {
    SetBodySprite("sorcerer2_stand");
    ShowMagicRing(false);
    if (MainGame* game = MainGame::Instance())
        game->WindStop();
    co_await WaitSeconds(kRestSeconds);
}

void SorcererWind::OnHitBySnowBallSlowDownProc() {
    Sorcerer::OnHitBySnowBallSlowDownProc();
    if (MainGame* game = MainGame::Instance())
        game->WindStop();
}

void SorcererWind::SnowBallSlowDownOverProc() {
    Sorcerer::SnowBallSlowDownOverProc();
    // The area comes back in its last orientation, but windDirection stays 0: thrown objects
    // are pushed again only from the next wind phase.
    if (MainGame* game = MainGame::Instance())
        game->ResumWindBlow();
}

void SorcererWind::Die() {
    Sorcerer::Die();
    m_bDead = true;
    SetBodySprite("sorcerer2_stand");
    if (MainGame* game = MainGame::Instance()) {
        game->StopPetals();
        game->WindStop();
    }
    ShowMagicRing(false);
    PlayDeath();
}

void SorcererWind::OnDestroy() {
    Sorcerer::OnDestroy();
    // The wind count drops at destruction, not in Die, and is left alone when the manager is
    // absent or being torn down itself.
    SoldierManager* manager = SoldierManager::Instance();
    if (manager && !manager->IsDestroying())
        manager->RemoveSorcererWindCount();
}

void SorcererWind::ShowMagicRing(bool bShow) {
    if (Node* ring = objMagicRing.get())
        ring->SetActive(bShow);
}
