#include "ui/PauseController.h"

#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/services/AppFocus.h"
#include "ui/UIFadeTransition.h"

CK_METHODS(PauseController, CK_METHOD(PauseController, OnPauseBtnClick),
           CK_METHOD(PauseController, OnResumeBtnClick))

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
    FollowFocus();
    // The button is there only when it can pause: hidden before the start, under the bonus
    // choice, behind the panel and after the end.
    if (Node* button = pauseButton.get())
        if (const bool bShow = MatchRunning(); button->active() != bShow)
            button->SetActive(bShow);
}

// Read every frame rather than on the change: a match resumed while out of sight (a bonus
// granted by an advert's reward) is paused again at once.
void PauseController::FollowFocus() {
    MainGame* game = MainGame::Instance();
    if (!game)
        return;
    if (!AppFocus::isFocused()) {
        if (!m_bPausedForFocus && MatchRunning()) {
            game->PauseGame();
            m_bPausedForFocus = true;
        }
        return;
    }
    if (!m_bPausedForFocus)
        return;
    m_bPausedForFocus = false;
    // Nothing else can pause a frozen match, so a time scale still at 0 is this pause.
    if (!game->IsGameOver() && Time::scale == 0)
        game->ResumeGame();
}

void PauseController::OnPauseBtnClick() {
    if (!MatchRunning())
        return;
    PlayClick();
    MainGame::Instance()->PauseGame();
    m_bPanelOpen = true;
    if (UIFadeTransition* panel = pausePanel.get())
        panel->ShowIn();
}

void PauseController::OnResumeBtnClick() {
    if (!m_bPanelOpen)
        return;
    PlayClick();
    m_bPanelOpen = false;
    if (UIFadeTransition* panel = pausePanel.get())
        panel->ShowOut();
    if (MainGame* game = MainGame::Instance())
        game->ResumeGame();
}
