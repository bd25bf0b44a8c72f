#include "ui/PauseController.h"

#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/window/AppFocus.h"
#include "ui/SceneLoader.h"
#include "ui/UIFadeTransition.h"

CK_METHODS(PauseController, CK_METHOD(PauseController, OnPauseBtnClick),
           CK_METHOD(PauseController, OnResumeBtnClick),
           CK_METHOD(PauseController, OnRestartBtnClick),
           CK_METHOD(PauseController, OnHomeBtnClick))

namespace {
void PlayClick() {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("click");
}
}  // namespace

bool PauseController::MatchRunning() {
    const MainGame* game = MainGame::Instance();
    return game && game->IsGameStart() && !game->IsGameOver() && Time::scale != 0;
}

void PauseController::Update() {
    // Read every frame rather than on the change: a match resumed while out of sight (a bonus
    // granted by an advert's reward) pauses again at once.
    if (!AppFocus::isFocused() && MatchRunning())
        OpenPanel();
    // The back key pauses a running match, as on phones; pressed again it leaves the game.
    if (MatchRunning() && Input::TakeBack())
        OpenPanel();
    // The button is there only when it can pause: hidden before the start, under the bonus
    // choice, behind the menu and after the end.
    if (Node* button = pauseButton.get())
        if (const bool bShow = MatchRunning(); button->active() != bShow)
            button->SetActive(bShow);
}

void PauseController::OpenPanel() {
    MainGame::Instance()->PauseGame();
    m_bPanelOpen = true;
    if (UIFadeTransition* panel = pausePanel.get())
        panel->ShowIn();
}

void PauseController::OnPauseBtnClick() {
    if (!MatchRunning())
        return;
    PlayClick();
    OpenPanel();
}

void PauseController::OnResumeBtnClick() {
    if (!m_bPanelOpen || m_bLeaving)
        return;
    PlayClick();
    m_bPanelOpen = false;
    if (UIFadeTransition* panel = pausePanel.get())
        panel->ShowOut();
    if (MainGame* game = MainGame::Instance())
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
