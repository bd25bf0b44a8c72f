#pragma once
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "scenes/GameSceneContext.h"
#include "tests/support/TestEngine.h"

class Node;
class King;
class MainGame;

// The match scene's battlefield in a headless engine, with the data holder and the sound
// player beside it as the title scene would leave them, for tests of the match spine.
class MatchFixture {
public:
    struct Options {
        bool bStartMatch = true;  // false: the match waits for StartGame
    };

    MatchFixture() : MatchFixture(Options{}) {}
    explicit MatchFixture(Options options);
    ~MatchFixture();

    TestEngine t;
    GameSceneContext ctx;

    MainGame& game() const;
    King& king() const;
    Engine& engine() { return t.engine(); }

    // The screen pixel over a world point, through the game camera.
    Vec2 ScreenPoint(Vec2 world) const;
    // Taps over a world point; the next frame reads it.
    void TapWorld(Vec2 world);
    // Live objects with that name.
    std::vector<Node*> Named(const std::string& sName) const;
    // How often a sound was played since the scene was built.
    int SoundCount(const std::string& sName) const;
};
