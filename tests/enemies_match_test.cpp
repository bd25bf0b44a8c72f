#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Gem.h"
#include "core/King.h"
#include "core/MainGame.h"
#include "enemies/Soldier.h"
#include "enemies/SoldierManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "tests/support/SoldierFixture.h"

namespace {
// A player who throws at the lowest soldier in reach (the highest once one has climbed past
// the middle of the tower), or at a waiting gem when there is none. For the bonus choice of
// each level-up it takes quick throws, bombs and a fake king in turn.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(SoldierFixture& f) : m_f(f) {}

    bool bThrowing = true;
    std::set<std::string> defeated;  // template names of the soldiers brought down
    int levelUps = 0;

    void Frame() {
        MainGame& game = m_f.game();
        if (Time::timeScale == 0) {
            game.playerConfig.AddBonus(kPicks[levelUps % 3]);
            if (kPicks[levelUps % 3] == kLife)
                game.EnableFakeKing();
            ++levelUps;
            Time::timeScale = 1;
        }
        Record();
        const bool bAgile = game.playerConfig.GetSkillIndexByMagic(kAgile) != -1;
        if (!bThrowing || game.IsGameOver() || (!bAgile && !game.playerConfig.ThrowEnable()) ||
            (bAgile && Time::frameCount % kAgileFrames != 0))
            return;
        Vec2 target;
        if (LowestSoldier(target) || WaitingGem(target))
            m_f.match.TapWorld(target);
    }

private:
    void Record() {
        for (GameObject* body : GameObject::FindGameObjectsWithTag("Soldier"))
            if (const Soldier* s = body->GetComponent<Soldier>(); s && s->Hp() <= 0)
                defeated.insert(SoldierFixture::RootOf(*s).name);
    }
    // The lowest soldier in reach, unless one has climbed past the middle.
    bool LowestSoldier(Vec2& target) const {
        const Soldier* lowest = nullptr;
        const Soldier* highest = nullptr;
        for (GameObject* body : GameObject::FindGameObjectsWithTag("Soldier")) {
            const Soldier* s = body->GetComponent<Soldier>();
            if (!s || !s->CanBeAttacked() || s->Hp() <= 0 || Blocked(Aim(*s)))
                continue;
            if (!lowest || SoldierFixture::Y(*s) < SoldierFixture::Y(*lowest))
                lowest = s;
            if (!highest || SoldierFixture::Y(*s) > SoldierFixture::Y(*highest))
                highest = s;
        }
        if (!lowest)
            return false;
        if (SoldierFixture::Y(*highest) > kDanger)
            lowest = highest;
        target = Aim(*lowest);
        return true;
    }
    // Where to tap to meet the soldier: a climber rises while the throw flies.
    static Vec2 Aim(const Soldier& s) {
        const Vec3 p = s.transform().position();
        const float lead = s.Action() == SoldierAction::Climb ? 0.45f : 0.1f;
        return {p.x, p.y + lead};
    }
    // Whether a ledge is in the way of a throw at the point: the throw leaves (0, 3.5) with
    // 1.4 times the point as velocity and passes the point after 1/1.4 s.
    static bool Blocked(Vec2 at) {
        constexpr float kBall = 0.14f;
        constexpr float kG = 13.72f;
        constexpr int kSamples = 24;
        for (const auto& o : Engine::Current().Objects()) {
            if (o->name.rfind("Ledge", 0) != 0)
                continue;
            const Bounds b = o->GetComponent<Collider2D>()->bounds();
            for (int i = 1; i < kSamples; ++i) {
                const float t = static_cast<float>(i) / kSamples / 1.4f;
                const Vec2 p{1.4f * at.x * t, 3.5f + 1.4f * at.y * t - kG / 2 * t * t};
                if (p.x > b.min().x - kBall && p.x < b.max().x + kBall && p.y > b.min().y - kBall &&
                    p.y < b.max().y + kBall)
                    return true;
            }
        }
        return false;
    }
    static bool WaitingGem(Vec2& target) {
        for (Gem* gem : Engine::Current().FindObjectsOfType<Gem>())
            if (gem->State() == Gem::GemState::Idle && !gem->IsHit()) {
                const Vec3 p = gem->transform().position();
                target = {p.x, p.y};
                return true;
            }
        return false;
    }

    static constexpr float kDanger = 0.f;
    static constexpr int kAgile = 7;
    static constexpr int kBomb = 2;
    static constexpr int kAgileFrames = 30;
    static constexpr int kLife = 8;
    static constexpr int kPicks[] = {kAgile, kBomb, kLife};
    SoldierFixture& m_f;
};

class EnemiesMatchTest : public ::testing::Test {
protected:
    SoldierFixture f{true};
    ScriptedPlayer player{f};

    // Plays frames until the match is over or the seconds of match time have passed.
    void Play(float fSeconds) {
        const float end = Time::time + fSeconds;
        while (Time::time < end && !f.game().IsGameOver()) {
            player.Frame();
            f.t().Frames(1);
        }
    }
};
}  // namespace

TEST_F(EnemiesMatchTest, AScriptedPlayerHoldsOffSeveralWavesCollectsGemsAndLevelsUp) {
    Play(420);
    EXPECT_GE(f.manager().WaveIndex(), 5);
    // Kinds 0 to 3 come from the early waves on; the fast and leaping ones only later.
    for (const char* kind : {"soldier(Clone)", "armoredsoldier(Clone)", "fullarmoredsoldier(Clone)",
                             "heavyhelmetsoldier(Clone)"})
        EXPECT_EQ(player.defeated.count(kind), 1u) << kind;
    EXPECT_GE(player.levelUps, 3);
    EXPECT_GE(f.Sound("gem"), 10);
}

TEST_F(EnemiesMatchTest, APlayerWhoStopsThrowingLosesTheMatch) {
    Play(20);
    ASSERT_FALSE(f.game().IsGameOver());
    player.bThrowing = false;
    Play(60);
    EXPECT_TRUE(f.game().IsGameOver());
    EXPECT_TRUE(f.match.king().IsReadyToFall() || f.match.king().IsInFalling());
    EXPECT_LT(f.manager().WaveIndex(), 4);
}
