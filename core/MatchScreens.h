#pragma once

// What the match rules show, without knowing the screens that show it: the match scene's
// screen manager implements this and registers itself while it lives. Rules with no screens
// registered (tests, scenes without a HUD) just skip showing.
class MatchScreens {
public:
    static MatchScreens* Current() { return s_current; }

    // The experience bar, from 0 (empty) to 1 (full).
    virtual void ShowExpProgress(float fRatio) = 0;
    // A level-up: the panel offering the next bonuses.
    virtual void ShowChooseBonusPanel() = 0;
    // One reserve slot of the weapon panel now holds iCount of weapon iWeaponId.
    virtual void ShowWeaponInSlot(int iGrid, int iWeaponId, int iCount) = 0;
    // The game-over screen's title (the win title when bWin), then its panel.
    virtual void ShowGameOverUITitle(bool bWin) = 0;
    virtual void ShowGameOverUI() = 0;

protected:
    MatchScreens() = default;
    ~MatchScreens() { Unregister(this); }
    MatchScreens(const MatchScreens&) = delete;
    MatchScreens& operator=(const MatchScreens&) = delete;

    static void Register(MatchScreens* pScreens) { s_current = pScreens; }
    static void Unregister(MatchScreens* pScreens) {
        if (s_current == pScreens)
            s_current = nullptr;
    }

private:
    static inline MatchScreens* s_current = nullptr;
};
