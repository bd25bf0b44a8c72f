#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Node;
class SettingsPanel;
class UIFadeTransition;

// What a phone game owes its player: a pause button on the HUD that opens the pause menu
// (Resume, Restart, Home, and the settings); a match that pauses by itself while the game is
// out of sight (the window loses focus, the phone sends the app to the background) and shows
// the same menu, so the player comes back to a paused match and resumes it with a tap, never
// by surprise; and the back key, which does in the match scene what the screen in front
// allows. The menu opens only over a running match, never over the bonus choice, a video or
// the end.
class PauseController : public Behaviour {
    CK_BEHAVIOUR(PauseController, Behaviour)

public:
    // Template settings, wired by the scene.
    Ref<Node> pauseButton;
    Ref<UIFadeTransition> pausePanel;
    // The settings the menu's gear opens over it.
    Ref<SettingsPanel> settingsPanel;

    void OnPauseBtnClick();
    void OnResumeBtnClick();
    void OnRestartBtnClick();
    void OnHomeBtnClick();

    bool IsPanelOpen() const { return m_bPanelOpen; }

protected:
    void Update() override;
    void AfterUpdate() override;

private:
    // Started, not over, and not paused by anyone.
    static bool MatchRunning();
    void OpenPanel();
    // The back key: the running match pauses; the menu resumes (or closes its settings); the
    // results go home; a video closes as its close button would; the bonus choice, the arcade
    // and a match whose results are not up yet keep it.
    void OnBack();
    // Leaves the paused match for a scene (the match stays frozen under the cover's fade).
    void LeaveFor(const char* sScene);

    bool m_bPanelOpen = false;
    bool m_bLeaving = false;
};
