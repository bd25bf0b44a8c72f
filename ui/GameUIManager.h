#pragma once
#include "core/MatchScreens.h"
#include "platform/core/Object.h"
#include "platform/core/SingletonBehaviour.h"

class GameHudUI;
class ChooseBonusPanel;
class WeaponPanel;
class GameOverUI;

// The match scene's way into its screens: the HUD, the bonus choice panel, the weapon panel
// and the game-over screen. It is the match rules' MatchScreens while it lives.
class GameUIManager : public SingletonBehaviour<GameUIManager>, public MatchScreens {
    CK_BEHAVIOUR(GameUIManager, SingletonBehaviour<GameUIManager>)

public:
    Ref<GameHudUI> gameHudUI;
    Ref<ChooseBonusPanel> chooseBonusPanel;
    Ref<WeaponPanel> weaponPanel;
    Ref<GameOverUI> gameOverUI;

    GameHudUI* GameHUD() const;
    WeaponPanel* GetWeaponPanel() const;

    void ShowExpProgress(float fRatio) override;
    void ShowChooseBonusPanel() override;
    void HideChooseBonusPanel();
    void ShowWeaponInSlot(int iGrid, int iWeaponId, int iCount) override;
    void ShowGameOverUITitle(bool bWin) override;
    void ShowGameOverUI() override;

    // Sets the time scale back to 1 on the next frame: a level-up pauses the match right
    // after asking for the panel, so a panel with nothing to offer resumes from here.
    void ResumeMatchNextFrame();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Sequence ResumeAfterFrame();
};
