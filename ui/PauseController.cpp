#include "ui/PauseController.h"

#include "ads/AdManager.h"
#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/window/AppFocus.h"
#include "ui/GameOverUI.h"
#include "ui/GameUIManager.h"
#include "ui/SceneLoader.h"
#include "ui/SettingsPanel.h"
#include "ui/UIFadeTransition.h"

CK_METHODS(PauseController)

namespace {
void PlayClick() {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("click");
}

PanelInCharge* Panels() {
    MainGame* game = MainGame::Instance();
    return game ? &game->panelInCharge : nullptr;
}
}  // namespace

bool PauseController::MatchRunning() {
    const MainGame* game = MainGame::Instance();
    return game && game->IsGameStart() && !game->IsGameOver() && Time::scale != 0 &&
           game->panelInCharge.Is(PanelInCharge::Panel::None);
}

void PauseController::Update() {
    // The back key first: with focus lost in the same frame the match still ends up paused.
    if (Input::TakeBack())
        OnBack();
    // Read every frame rather than on the change: a match resumed while out of sight (a bonus
    // granted by an advert's reward) pauses again at once.
    if (!AppFocus::isFocused() && MatchRunning())
        OpenPanel();
    // The button is there only when it can pause: hidden before the start, under the bonus
    // choice, behind the menu and after the end.
    if (Node* button = pauseButton.get())
        if (const bool bShow = MatchRunning(); button->active() != bShow)
            button->SetActive(bShow);
}

void PauseController::AfterUpdate() {
    // A level-up later in the frame the menu opened took the match over: the menu goes before
    // it is ever drawn, and the choice keeps the time stopped.
    const PanelInCharge* panels = Panels();
    if (!m_bPanelOpen || m_bLeaving || (panels && panels->PauseMenuOpen()))
        return;
    m_bPanelOpen = false;
    if (UIFadeTransition* panel = pausePanel.get())
        panel->node().SetActive(false);
}

void PauseController::OpenPanel() {
    MainGame* game = MainGame::Instance();
    if (!game->panelInCharge.OpenPauseMenu())
        return;
    game->PauseGame();
    m_bPanelOpen = true;
    if (UIFadeTransition* panel = pausePanel.get())
        panel->ShowIn();
}

void PauseController::OnBack() {
    PanelInCharge* panels = Panels();
    if (!panels || m_bLeaving)
        return;
    switch (panels->InFront()) {
        case PanelInCharge::Panel::None:
            if (MatchRunning())
                OpenPanel();
            break;
        case PanelInCharge::Panel::PauseMenu:
            if (SettingsPanel* settings = settingsPanel.get();
                settings && settings->node().active())
                settings->Close();
            else
                OnResumeBtnClick();
            break;
        case PanelInCharge::Panel::Video:
            if (AdManager* ads = AdManager::Instance())
                ads->CloseRewardVideoAd();
            break;
        case PanelInCharge::Panel::Results:
            if (GameUIManager* ui = GameUIManager::Instance())
                if (GameOverUI* results = ui->gameOverUI.get()) {
                    m_bLeaving = true;
                    results->OnHomeBtnClick();
                }
            break;
        case PanelInCharge::Panel::BonusChoice:
        case PanelInCharge::Panel::Guide:
            break;
    }
}

void PauseController::OnPauseBtnClick() {
    if (!MatchRunning())
        return;
    PlayClick();
    OpenPanel();
}

void PauseController::OnResumeBtnClick() {
    MainGame* game = MainGame::Instance();
    if (!m_bPanelOpen || m_bLeaving || !game)
        return;
    PlayClick();
    m_bPanelOpen = false;
    if (UIFadeTransition* panel = pausePanel.get())
        panel->ShowOut();
    game->panelInCharge.ClosePauseMenu();
    // Time runs again only when no other panel holds it.
    if (!game->panelInCharge.HoldsTime())
        game->ResumeGame();
}

void PauseController::OnRestartBtnClick() {
    LeaveFor("GameScene");
}

void PauseController::OnHomeBtnClick() {
    LeaveFor("TitleScene");
}

void PauseController::LeaveFor(const char* sScene) {
    if (!m_bPanelOpen || m_bLeaving)
        return;
    PlayClick();
    m_bLeaving = true;
    if (SceneLoader* loader = FindFirst<SceneLoader>())
        loader->LoadScene(sScene);
}
