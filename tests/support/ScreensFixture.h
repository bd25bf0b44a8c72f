#pragma once
#include <string>

#include "platform/core/MathTypes.h"
#include "scenes/GameSceneContext.h"
#include "tests/support/TestEngine.h"

class AdManager;
class ChooseBonusButton;
class ChooseBonusPanel;
class GameHudUI;
class Node;
class GameOverUI;
class PlayerConfig;
class WeaponPanel;

// The match scene with its screens in a headless engine, reached as the game reaches it: a
// first scene leaves the data holder, the sound player and the initialised ad gateway, then
// "GameScene" is built from the battlefield and the screens.
class ScreensFixture {
public:
    // A bonus table with known first level values: weapons 0 to 5 grant 10, 12, 8, 8, 20 and
    // 5 throws; the skills 6 to 10 grant 1, 5, 1, 60 and 1. Names and descriptions are the
    // keys "n{id}" and "d{id}", which the language file lacks, so they show as themselves.
    static const std::string kFullBonusTable;

    struct Options {
        std::string sBonusTable = kFullBonusTable;
        bool bStartMatch = true;  // false: the match waits for StartGame
    };

    ScreensFixture() : ScreensFixture(Options{}) {}
    explicit ScreensFixture(Options options);
    ~ScreensFixture();

    TestEngine t;
    GameSceneContext ctx;  // of the latest "GameScene"
    int gameSceneBuilds = 0;

    MainGame& game() const;
    PlayerConfig& player() const;
    GameUIManager& ui() const;
    GameHudUI& hud() const;
    ChooseBonusPanel& bonusPanel() const;
    ChooseBonusButton& card(int i) const;
    WeaponPanel& weaponPanel() const;
    GameOverUI& gameOver() const;
    AdManager& ads() const;

    // The screen point at the centre of an interface element.
    static Vec2 CentreOf(Node& element);
    // Taps an element's centre and runs the frame that reads the tap.
    void TapElement(Node& element);
    // Runs frames of 1/60 s until the real seconds have passed (whatever the time scale).
    void RealSeconds(float fSeconds) { t.Seconds(fSeconds); }
    // Raises the level once (from level 1: 200 experience plus the surplus).
    void LevelUp(int iSurplus = 0);
    // How often a sound was played.
    int SoundCount(const std::string& sName) const;
};
