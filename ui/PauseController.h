#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Node;
class UIFadeTransition;

// What a phone game owes its player: a pause button on the HUD that opens the "paused" panel,
// whose resume button goes back to the match; and a match that pauses by itself while the
// game is out of sight (the window loses focus, the phone sends the app to the background)
// and resumes when it is back. It resumes only a pause it made itself, never the bonus
// choice's or the panel's.
class PauseController : public Behaviour {
    CK_BEHAVIOUR(PauseController, Behaviour)

public:
    // Template settings, wired by the scene.
    Ref<Node> pauseButton;
    Ref<UIFadeTransition> pausePanel;

    void OnPauseBtnClick();
    void OnResumeBtnClick();

    bool IsPanelOpen() const { return m_bPanelOpen; }
    bool IsPausedForFocus() const { return m_bPausedForFocus; }

protected:
    void Update() override;

private:
    // Started, not over, and not paused by anyone.
    static bool MatchRunning();
    void FollowFocus();

    bool m_bPanelOpen = false;
    bool m_bPausedForFocus = false;
};
