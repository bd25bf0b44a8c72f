#pragma once
#include "core/SingletonBehaviour.h"
#include "platform/core/Object.h"

class GameHudUI;
class ChooseBonusPanel;
class WeaponPanel;
class GameOverUI;

// The match scene's way into its screens: the HUD, the bonus choice panel, the weapon panel
// and the game-over screen.
class GameUIManager : public SingletonBehaviour<GameUIManager> {
    CK_BEHAVIOUR(GameUIManager, SingletonBehaviour<GameUIManager>)

public:
    Ref<GameHudUI> gameHudUI;
    Ref<ChooseBonusPanel> chooseBonusPanel;
    Ref<WeaponPanel> weaponPanel;
    Ref<GameOverUI> gameOverUI;

    GameHudUI* GameHUD() const;
    WeaponPanel* GetWeaponPanel() const;

    void ShowChooseBonusPanel();
    void HideChooseBonusPanel();
    void ShowGameOverUITitle(bool bWin);
    void ShowGameOverUI();

    // Sets the time scale back to 1 on the next frame: a level-up pauses the match right
    // after asking for the panel, so a panel with nothing to offer resumes from here.
    void ResumeMatchNextFrame();

private:
    Sequence ResumeAfterFrame();
};
