#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "kinds/BonusType.h"
#include "kinds/SoldierKind.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

class Node;
class MainGame;
class Soldier;
class Sorcerer;

// Watches every match of a run from the outside, once a frame after everything has moved:
// how it ended, how long the king held, the level and wave reached, the enemies defeated by
// kind, the throws by weapon and the bonuses picked. It reads the scene and never changes it,
// so a recorded run and its replay give the same summary. With a report file it writes the
// summary there whenever a match ends, so a run that dies later keeps what it played; the
// report of a match is written before the profile counts it, so a killed run's profile is
// never ahead of its report.
class MatchObserver : public EngineSystem {
public:
    explicit MatchObserver(std::string sReportFile = {});
    ~MatchObserver() override;

    static constexpr int kEnemyKinds = kSoldierKinds;
    static constexpr int kWeapons = 7;  // the default ball, then the weapon bonuses

    struct Match {
        std::string outcome = "timeout";  // "won", "lost", or "timeout" while unfinished
        bool bOver = false;
        float survivalSeconds = 0;
        int level = 0;
        int wave = 0;  // waves begun, 1 for the first
        std::array<int, kEnemyKinds> defeated{};
        std::array<int, kWeapons> throws{};
        std::vector<int> bonuses;  // bonus ids in the order picked
    };

    void OnRender() override;

    const std::vector<Match>& matches() const { return m_matches; }
    // The summary as JSON: the seed, frames, physics steps and seconds of the run, then one
    // entry per match.
    std::string ReportJson() const;
    // Writes ReportJson whole to the report file (never half of one, see OutputFile); false
    // (with an error line) when it cannot.
    bool WriteReport() const;

    static const char* EnemyKindName(int iKind);
    static const char* WeaponName(int iWeapon);  // by weapon id + 1
    static const char* BonusName(int iBonusID);

private:
    struct Enemy {
        Ref<Soldier> soldier;
        Ref<Sorcerer> sorcerer;
        int kind;
    };

    void BeginMatch(MainGame& game);
    void FollowMatch(MainGame& game, Match& match);
    void SpotNewObjects(Match& match);
    void CountDefeats(Match& match);
    // Before the store commits: a match that just ended is reported first.
    void BeforeStoreCommit();

    std::string m_sReportFile;
    std::vector<Match> m_matches;
    Ref<MainGame> m_game;
    std::vector<Enemy> m_enemies;
    std::vector<Ref<Node>> m_seen;  // enemy and thrown roots already counted
    std::array<int, static_cast<size_t>(BonusType::Count)> m_picked{};
};
