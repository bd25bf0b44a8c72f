#pragma once

// Which of the match's screens is in charge now. Every screen that could stop the match or
// answer the back key asks here: the level-up's bonus choice, the pause menu, an advert's
// video and the results. Two of them never hold the match at once: a level-up takes over
// from a pause menu opened in the same frame (the choice the player earned stays in front
// when they come back), and the menu never opens over the choice, a video or the end.
class PanelInCharge {
public:
    enum class Panel { None, BonusChoice, Guide, PauseMenu, Video, Results };

    // The one in front: a video covers everything, then the choice, the first match's guide
    // (it stops the match until a tap), the menu, the results.
    Panel InFront() const;
    bool Is(Panel panel) const { return InFront() == panel; }

    // The level-up's choice cannot be refused: it closes a pause menu that is open.
    void OpenBonusChoice();
    void CloseBonusChoice() { m_bBonusChoice = false; }
    void OpenGuide() { m_bGuide = true; }
    void CloseGuide() { m_bGuide = false; }
    // False, and nothing changes, while anything else is in front.
    bool OpenPauseMenu();
    void ClosePauseMenu() { m_bPauseMenu = false; }
    bool PauseMenuOpen() const { return m_bPauseMenu; }
    // Whether a panel still holds the match's time (the pause menu may let it run only when
    // this turns false).
    bool HoldsTime() const { return m_bBonusChoice || m_bGuide || m_bPauseMenu; }
    // The results are up for good: the match is over and counted.
    void ShowResults() { m_bResults = true; }

private:
    bool m_bBonusChoice = false;
    bool m_bGuide = false;
    bool m_bPauseMenu = false;
    bool m_bResults = false;
};
