#pragma once
#include <functional>
#include <string>

#include "kinds/SoldierKind.h"
#include "kinds/ThrownKind.h"
#include "platform/core/MathTypes.h"
#include "tests/support/MatchFixture.h"

class Node;
class Soldier;
class SoldierManager;

// The match scene's battlefield with the enemies part added. Unless the match is started
// the spawner waits, and soldiers are created by hand from the real templates, driven by
// their real animators.
class SoldierFixture {
public:
    explicit SoldierFixture(bool bStartMatch = false);

    MatchFixture match;

    TestEngine& t() { return match.t; }
    MainGame& game() const { return match.game(); }
    SoldierManager& manager() const;

    // A soldier of that kind created below the view, as the spawner creates it.
    Soldier& Spawn(SoldierKind kind, float x);
    // One that has risen into view and started climbing, then moved to pos.
    Soldier& Climbing(SoldierKind kind, Vec2 pos);
    // One that has jumped over the top at x and walks to the king target.
    Soldier& Walking(SoldierKind kind, float x);

    // Runs frames until done() holds or the seconds run out; answers done().
    bool RunUntil(const std::function<bool()>& done, float fSeconds = 5);
    // Delivers a contact report from a thrown object of that kind at a point, or from
    // something else of that name and tag.
    void Touch(Soldier& soldier, ThrownKind kind, Vec2 pos = {});
    void Touch(Soldier& soldier, const std::string& sName, const std::string& sTag, Vec2 pos = {});

    static Node& RootOf(const Soldier& soldier);
    static float Y(const Soldier& soldier);
    int Count(const std::string& sName) const {
        return static_cast<int>(match.Named(sName).size());
    }
    int Gems() const { return Count("gem(Clone)") + Count("goldgem(Clone)"); }
    int Sound(const std::string& sName) const { return match.SoundCount(sName); }
};
