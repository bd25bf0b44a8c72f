/*
 * Keeps one tally per match by looking at the scene once a frame and, when a match ends, settles
 * its outcome and may write the JSON report. OnRender opens a new tally when the game instance
 * changes, then finds new spawns, counts defeats and copies the player's figures, in that order,
 * so an enemy first seen with no hit points left still counts. The store's commit hook runs the
 * same three steps, so whichever comes first handles the end, and bOver keeps the other from
 * repeating it. m_enemies, m_seen and m_picked belong to the current match and are reset with each
 * new one.
 */
#include "tools/autoplay/MatchObserver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/MainGame.h"
#include "core/ThrownObject.h"
#include "enemies/Soldier.h"
#include "enemies/SoldierManager.h"
#include "enemies/Sorcerer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/OutputFile.h"
#include "platform/ui/Image.h"
#include "ui/GameOverUI.h"
#include "ui/GameUIManager.h"

namespace {
// JSON has no infinity or NaN: such a value (a hostile record's frame time) is null.
std::string Number(float f) {
    if (!std::isfinite(f))
        return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", double(f));
    return buf;
}
}  // namespace

// The table is indexed by the SoldierKind value, so its order must follow that enum; with too few
// names the last entries would be null pointers.
const char* MatchObserver::EnemyKindName(int iKind) {
    static const char* const kNames[kEnemyKinds] = {"Normal",      "Armored",     "FullArmored",
                                                    "HeavyHelmet", "Fast",        "Leap",
                                                    "SorcererFog", "SorcererWind"};
    return iKind >= 0 && iKind < kEnemyKinds ? kNames[iKind] : "Unknown";
}

// Takes the thrown object's kind, not the bonus id: the ball is 0 and the rest sit one above their
// bonus, so BigBall is 1 here and 0 in BonusName.
const char* MatchObserver::WeaponName(int iWeapon) {
    static const char* const kNames[kWeapons] = {"Ball",  "BigBall",  "Wood",  "Bomb",
                                                 "Stone", "SnowBall", "Poison"};
    return iWeapon >= 0 && iWeapon < kWeapons ? kNames[iWeapon] : "Unknown";
}

const char* MatchObserver::BonusName(int iBonusID) {
    static const char* const kNames[static_cast<size_t>(BonusType::Count)] = {
        "BigBall", "Wood",  "Bomb", "Stone", "SnowBall", "Poison",
        "Magnet",  "Agile", "Life", "Oil",   "Chest"};
    return iBonusID >= 0 && iBonusID < static_cast<int>(BonusType::Count) ? kNames[iBonusID]
                                                                          : "Unknown";
}

MatchObserver::MatchObserver(std::string sReportFile) : m_sReportFile(std::move(sReportFile)) {
    // The hook holds this observer's address, so the observer must not move while it is set, and
    // the destructor has to clear it or a later commit would call into a dead object.
    KeyValueStore::SetBeforeCommit([this] { BeforeStoreCommit(); });
}

MatchObserver::~MatchObserver() {
    KeyValueStore::SetBeforeCommit(nullptr);
}

void MatchObserver::BeforeStoreCommit() {
    MainGame* game = MainGame::Instance();
    // A matching m_game means BeginMatch has run, so back() has a match to return; that test must
    // stay ahead of it.
    if (!game || m_game.get() != game || m_matches.back().bOver || !game->IsGameOver())
        return;
    // What happened since the last rendered frame is gathered here too, because once bOver is set
    // OnRender adds nothing more to this match.
    Match& match = m_matches.back();
    SpotNewObjects(match);
    CountDefeats(match);
    FollowMatch(*game, match);
}

void MatchObserver::OnRender() {
    MainGame* game = MainGame::Instance();
    if (!game)
        return;
    if (m_game.get() != game)
        BeginMatch(*game);
    // Taken after BeginMatch, whose emplace_back may move the matches and leave an older reference
    // dangling.
    Match& match = m_matches.back();
    if (match.bOver)
        return;
    SpotNewObjects(match);
    CountDefeats(match);
    FollowMatch(*game, match);
}

void MatchObserver::BeginMatch(MainGame& game) {
    m_game = &game;
    m_matches.emplace_back();
    m_enemies.clear();
    m_seen.clear();
    m_picked.fill(0);
}

void MatchObserver::SpotNewObjects(Match& match) {
    m_seen.erase(
        std::remove_if(m_seen.begin(), m_seen.end(), [](const Ref<Node>& r) { return !r; }),
        m_seen.end());
    for (const auto& o : Engine::Current().Objects()) {
        Node& obj = *o;
        if (obj.transform.parent() || obj.IsDestroying() ||
            !obj.name.ends_with(Template::kSpawnSuffix))
            continue;
        if (std::any_of(m_seen.begin(), m_seen.end(), [&](const auto& r) { return r == &obj; }))
            continue;
        // A thrown object's kind is its weapon id + 1.
        if (const ThrownObject* thrown = obj.GetComponent<ThrownObject>()) {
            ++match.throws[static_cast<size_t>(thrown->kind())];
            m_seen.emplace_back(&obj);
            continue;
        }
        // An object with neither component is left out of m_seen, so it is looked at again next
        // frame and still counts if it gains one later.
        Soldier* soldier = obj.FindInChildren<Soldier>(true);
        Sorcerer* sorcerer = soldier ? nullptr : obj.FindInChildren<Sorcerer>(true);
        if (soldier || sorcerer) {
            const SoldierKind kind = soldier ? soldier->kind : sorcerer->kind;
            m_enemies.push_back({soldier, sorcerer, static_cast<int>(kind)});
            m_seen.emplace_back(&obj);
        }
    }
}

void MatchObserver::CountDefeats(Match& match) {
    // An enemy is defeated when its hit points run out; one that reaches the king is not.
    auto defeated = [](const Enemy& e) {
        if (const Soldier* s = e.soldier.get())
            return s->Hp() <= 0;
        if (const Sorcerer* s = e.sorcerer.get())
            return s->Hp() <= 0;
        return false;
    };
    auto gone = [](const Enemy& e) { return !e.soldier && !e.sorcerer; };
    for (const Enemy& e : m_enemies)
        if (defeated(e))
            ++match.defeated[static_cast<size_t>(e.kind)];
    // Removing the defeated right after counting them makes each count once, even if the body
    // stays for many frames; its root is still in m_seen, so it is not enlisted again. One whose
    // object is already gone is dropped uncounted.
    m_enemies.erase(std::remove_if(m_enemies.begin(), m_enemies.end(),
                                   [&](const Enemy& e) { return gone(e) || defeated(e); }),
                    m_enemies.end());
}

void MatchObserver::FollowMatch(MainGame& game, Match& match) {
    const PlayerConfig& player = game.playerConfig;
    match.survivalSeconds = player.m_fTime;
    match.level = player.m_iPlayerLevel;
    if (const SoldierManager* spawner = SoldierManager::Instance())
        match.wave = spawner->WaveIndex() + 1;
    for (int id = 0; id < static_cast<int>(BonusType::Count); ++id) {
        const int count = player.GetSelectedBonusCount(id);
        // m_picked holds how many of each id are already listed. If the count of id 3 goes from 1
        // to 3, the loop adds 3 twice and leaves m_picked[3] at 3; several ids picked between two
        // looks are listed in id order.
        for (int& seen = m_picked[static_cast<size_t>(id)]; seen < count; ++seen)
            match.bonuses.push_back(id);
    }
    if (!game.IsGameOver())
        return;
    // The title on screen tells a victory from a loss.
    const GameUIManager* ui = GameUIManager::Instance();
    const GameOverUI* screen = ui ? ui->gameOverUI.get() : nullptr;
    const Image* title = screen ? screen->m_imgTitle.get() : nullptr;
    // A missing link anywhere from the UI manager to the sprite makes this false, and the match is
    // then put down as lost.
    const bool bWon = title && title->sprite() && title->sprite()->path() == "wintitle";
    match.outcome = bWon ? "won" : "lost";
    match.bOver = true;
    // A file takes each match's report in turn; a stream takes the run's once, at its end.
    OutputFile::Kind kind = OutputFile::Kind::Replaced;
    std::string why;
    if (!m_sReportFile.empty() && OutputFile::Check(m_sReportFile, kind, why) &&
        kind == OutputFile::Kind::Replaced)
        WriteReport();
}

std::string MatchObserver::ReportJson() const {
    std::ostringstream out;
    out << "{\n"
        << "  \"seed\": " << Random::Seed() << ",\n"
        << "  \"frames\": " << Time::frame << ",\n"
        << "  \"physicsSteps\": " << Engine::Current().PhysicsStepCount() << ",\n"
        << "  \"seconds\": " << Number(Time::realTime) << ",\n"
        << "  \"matches\": [";
    // The last match may still be running; it is listed with its figures so far and the outcome
    // timeout.
    for (size_t m = 0; m < m_matches.size(); ++m) {
        const Match& match = m_matches[m];
        out << (m ? ",\n" : "\n") << "    {\n"
            << "      \"outcome\": \"" << match.outcome << "\",\n"
            << "      \"survivalSeconds\": " << Number(match.survivalSeconds) << ",\n"
            << "      \"level\": " << match.level << ",\n"
            << "      \"wave\": " << match.wave << ",\n"
            << "      \"enemiesDefeated\": {";
        int total = 0;
        for (int k = 0; k < kEnemyKinds; ++k) {
            // Names go out unescaped, which holds as long as the tables have no quotes or
            // backslashes.
            out << (k ? ", " : "") << "\"" << EnemyKindName(k)
                << "\": " << match.defeated[size_t(k)];
            total += match.defeated[size_t(k)];
        }
        out << "},\n      \"enemiesDefeatedTotal\": " << total << ",\n      \"throws\": {";
        for (int w = 0; w < kWeapons; ++w)
            out << (w ? ", " : "") << "\"" << WeaponName(w) << "\": " << match.throws[size_t(w)];
        out << "},\n      \"bonuses\": [";
        for (size_t b = 0; b < match.bonuses.size(); ++b)
            out << (b ? ", " : "") << "\"" << BonusName(match.bonuses[b]) << "\"";
        out << "]\n    }";
    }
    out << (m_matches.empty() ? "]\n" : "\n  ]\n") << "}\n";
    return out.str();
}

bool MatchObserver::WriteReport() const {
    std::string why;
    if (!OutputFile::WriteWhole(m_sReportFile, ReportJson(), why)) {
        Log::Error("Cannot write the report to " + m_sReportFile + ": it " + why);
        return false;
    }
    Log::Notice("Report written: " + m_sReportFile);
    return true;
}
