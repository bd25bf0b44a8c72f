/*
 * Passes the match rules' requests on to the HUD and the panels, and skips a screen that is not
 * wired. It offers itself as the MatchScreens only when it is the live singleton, and withdraws
 * when destroyed. The end of a match takes two calls, the title first and the results panel after
 * it. Closing the bonus choice also releases the panel in charge and redraws the experience bar,
 * but leaves the match's time alone.
 */
#include "ui/GameUIManager.h"

#include "core/MainGame.h"
#include "platform/core/Node.h"
#include "ui/ChooseBonusPanel.h"
#include "ui/GameHudUI.h"
#include "ui/GameOverUI.h"
#include "ui/WeaponPanel.h"

CK_METHODS(GameUIManager)

void GameUIManager::OnCreate() {
    SingletonBehaviour::OnCreate();
    // Checked after the base call, which settles the instance: a second manager must not take over
    // as the match's screens.
    if (Instance() == this)
        Register(this);
}

void GameUIManager::OnDestroy() {
    Unregister(this);
    SingletonBehaviour::OnDestroy();
}

GameHudUI* GameUIManager::GameHUD() const {
    return gameHudUI.get();
}

WeaponPanel* GameUIManager::GetWeaponPanel() const {
    return weaponPanel.get();
}

void GameUIManager::ShowExpProgress(float fRatio) {
    if (GameHudUI* hud = gameHudUI.get())
        hud->ChangeExpProgress(fRatio);
}

void GameUIManager::ShowWeaponInSlot(int iGrid, int iWeaponId, int iCount) {
    if (WeaponPanel* panel = weaponPanel.get())
        panel->ChangeWeapon(iGrid, iWeaponId, iCount);
}

void GameUIManager::ShowChooseBonusPanel() {
    if (ChooseBonusPanel* panel = chooseBonusPanel.get())
        panel->Show();
}

void GameUIManager::HideChooseBonusPanel() {
    if (ChooseBonusPanel* panel = chooseBonusPanel.get())
        panel->Hide();
    MainGame* game = MainGame::Instance();
    if (game)
        game->panelInCharge.CloseBonusChoice();
    GameHudUI* hud = gameHudUI.get();
    // A full range of 0 would divide by zero. Otherwise 30 of 120 fills the bar to 0.25; the casts
    // keep the fraction.
    if (game && hud && game->ExpFullRange() != 0)
        hud->ChangeExpProgress(static_cast<float>(game->ExpValue()) /
                               static_cast<float>(game->ExpFullRange()));
}

void GameUIManager::ShowGameOverUITitle(bool bWin) {
    GameOverUI* screen = gameOverUI.get();
    if (!screen)
        return;
    // The win flag is set before the screen is activated, so its Start already writes the victory
    // words.
    if (bWin)
        screen->SetWinTitle();
    screen->node().SetActive(true);
    // The end's screens stand alone: no weapon slots drawn behind them.
    if (WeaponPanel* panel = weaponPanel.get())
        panel->node().SetActive(false);
}

void GameUIManager::ShowGameOverUI() {
    if (GameOverUI* screen = gameOverUI.get())
        screen->ShowPanel();
}

void GameUIManager::ResumeMatchNextFrame() {
    RunSequence(ResumeAfterFrame());
}

Sequence GameUIManager::ResumeAfterFrame() {
    co_await NextFrame();
    // Looked up after the wait, because the game may have gone in the meantime.
    if (MainGame* game = MainGame::Instance()) {
        game->panelInCharge.CloseBonusChoice();
        game->ResumeGame();
    }
}
