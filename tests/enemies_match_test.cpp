#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

#include "core/Gem.h"
#include "core/King.h"
#include "core/MainGame.h"
#include "data/GlobalConfig.h"
#include "enemies/Soldier.h"
#include "enemies/SoldierManager.h"
#include "enemies/Sorcerer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "projectiles/Ball.h"
#include "tests/support/SoldierFixture.h"

namespace {
// A player who throws at the lowest soldier in reach, or at a waiting gem in reach when there
// is none. The careful one also turns to the highest soldier once one has climbed past the
// middle of the tower, shoots the sorcerers it can reach, and aims against the wind. For the
// bonus choice of each level-up either takes quick throws, bombs and a fake king in turn.
class ScriptedPlayer {
public:
    enum class Style { LowestFirst, Careful };

    ScriptedPlayer(SoldierFixture& f, Style style) : m_f(f), m_style(style) {}

    bool bThrowing = true;
    std::set<std::string> defeated;  // template names of the soldiers brought down
    int levelUps = 0;

    void Frame() {
        MainGame& game = m_f.game();
        if (Time::scale == 0) {
            game.playerConfig.AddBonus(kPicks[levelUps % 3]);
            if (kPicks[levelUps % 3] == kLife)
                game.EnableFakeKing();
            ++levelUps;
            Time::scale = 1;
        }
        Record();
        const bool bAgile = game.playerConfig.GetSkillIndexByMagic(kAgile) != -1;
        if (!bThrowing || game.IsGameOver() || (!bAgile && !game.playerConfig.ThrowEnable()) ||
            (bAgile && Time::frame % kAgileFrames != 0))
            return;
        Vec2 target;
        if (!Enemy(target) && !WaitingGem(target))
            return;
        if (m_style == Style::Careful && game.WindDirection() != 0)
            target.x += game.WindDirection() == 1 ? kWindDrift : -kWindDrift;
        m_f.match.TapWorld(target);
    }

private:
    void Record() {
        for (Node* body : Node::FindTagged("Soldier"))
            if (const Soldier* s = body->GetComponent<Soldier>(); s && s->Hp() <= 0)
                defeated.insert(SoldierFixture::RootOf(*s).name);
    }
    bool Enemy(Vec2& target) const {
        const Soldier* lowest = nullptr;
        const Soldier* highest = nullptr;
        for (Node* body : Node::FindTagged("Soldier")) {
            const Soldier* s = body->GetComponent<Soldier>();
            if (!s || !s->CanBeAttacked() || s->Hp() <= 0 || Blocked(Aim(*s)))
                continue;
            if (!lowest || SoldierFixture::Y(*s) < SoldierFixture::Y(*lowest))
                lowest = s;
            if (!highest || SoldierFixture::Y(*s) > SoldierFixture::Y(*highest))
                highest = s;
        }
        if (m_style == Style::Careful) {
            if (highest && SoldierFixture::Y(*highest) > kDanger) {
                target = Aim(*highest);
                return true;
            }
            if (ReachableSorcerer(target))
                return true;
        }
        if (!lowest)
            return false;
        target = Aim(*lowest);
        return true;
    }
    // Where to tap to meet the soldier: a climber rises while the throw flies.
    static Vec2 Aim(const Soldier& s) {
        const Vec3 p = s.transform().position();
        const float lead = s.Action() == SoldierAction::Climb ? 0.45f : 0.1f;
        return {p.x, p.y + lead};
    }
    // A point on a standing sorcerer that a throw can reach past the ledges.
    static bool ReachableSorcerer(Vec2& target) {
        for (Node* body : Node::FindTagged("Soldier")) {
            const Sorcerer* s = body->GetComponent<Sorcerer>();
            if (!s || !s->CanBeAttacked())
                continue;
            const Vec3 p = s->transform().position();
            for (Vec2 d : {Vec2{0, 0.2f}, Vec2{0.15f, 0.3f}, Vec2{-0.15f, 0.3f}, Vec2{0, 0.35f}}) {
                const Vec2 at{p.x + d.x, p.y + d.y};
                if (!Blocked(at)) {
                    target = at;
                    return true;
                }
            }
        }
        return false;
    }
    // Whether a ledge is in the way of a throw at the point: the throw leaves (0, 3.5) with
    // 1.4 times the point as velocity and passes the point after 1/1.4 s.
    static bool Blocked(Vec2 at) {
        constexpr float kBall = 0.14f;
        constexpr float kG = 13.72f;
        constexpr int kSamples = 24;
        for (const auto& o : Engine::Current().Objects()) {
            if (o->name.rfind("Ledge", 0) != 0 || !o->activeInTree())
                continue;
            const Bounds b = o->GetComponent<Collider>()->bounds();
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
        for (Gem* gem : Engine::Current().FindAll<Gem>()) {
            const Vec3 p = gem->transform().position();
            if (gem->State() == Gem::GemState::Idle && !gem->IsHit() && !Blocked({p.x, p.y})) {
                target = {p.x, p.y};
                return true;
            }
        }
        return false;
    }

    static constexpr float kDanger = 0.f;
    // How far the wind carries a ball (mass 1) by the time it passes the tapped point.
    static constexpr float kWindDrift = 0.5f * Ball::kWindForce / (1.4f * 1.4f);
    static constexpr int kAgile = 7;
    static constexpr int kBomb = 2;
    static constexpr int kAgileFrames = 30;
    static constexpr int kLife = 8;
    static constexpr int kPicks[] = {kAgile, kBomb, kLife};
    SoldierFixture& m_f;
    Style m_style;
};

class EnemiesMatchTest : public ::testing::Test {
protected:
    SoldierFixture f{true};

    // Plays frames until the match is over or the seconds of match time have passed.
    void Play(ScriptedPlayer& player, float fSeconds) {
        const float end = Time::time + fSeconds;
        while (Time::time < end && !f.game().IsGameOver()) {
            player.Frame();
            f.t().Frames(1);
        }
    }
    bool KingFell() const { return f.match.king().IsReadyToFall() || f.match.king().IsInFalling(); }
    int WaveCount() const { return GlobalConfig::Instance()->GetBattleConfig().WaveCount(); }
    void ExpectEveryKindDefeated(const ScriptedPlayer& player) const {
        for (const char* kind :
             {"soldier(Clone)", "armoredsoldier(Clone)", "fullarmoredsoldier(Clone)",
              "heavyhelmetsoldier(Clone)", "fastsoldier(Clone)", "leapsoldier(Clone)"})
            EXPECT_EQ(player.defeated.count(kind), 1u) << kind;
    }
};
}  // namespace

TEST_F(EnemiesMatchTest, AScriptedPlayerHoldsOffTheWavesCollectsGemsAndLevelsUp) {
    ScriptedPlayer player(f, ScriptedPlayer::Style::Careful);
    // The whole campaign takes eight to ten minutes.
    Play(player, 480);
    ASSERT_FALSE(KingFell());
    EXPECT_LT(f.manager().WaveIndex(), WaveCount());
    Play(player, 120);
    EXPECT_FALSE(KingFell());
    EXPECT_EQ(f.manager().WaveIndex(), WaveCount());
    ExpectEveryKindDefeated(player);
    EXPECT_GE(player.levelUps, 12);
    EXPECT_GE(f.Sound("gem"), 100);
}

TEST_F(EnemiesMatchTest, APlayerWhoThrowsAtTheLowestSoldierPlaysSeveralWavesAndMeetsEveryKind) {
    ScriptedPlayer player(f, ScriptedPlayer::Style::LowestFirst);
    Play(player, 600);
    EXPECT_GE(f.manager().WaveIndex(), 7);
    ExpectEveryKindDefeated(player);
    EXPECT_GE(player.levelUps, 5);
}

TEST_F(EnemiesMatchTest, WithoutAThrowTheFirstSoldierTakesAboutTwentyFiveSecondsToTheKing) {
    ScriptedPlayer player(f, ScriptedPlayer::Style::LowestFirst);
    player.bThrowing = false;
    Play(player, 24);
    ASSERT_FALSE(f.game().IsGameOver());
    Play(player, 16);
    EXPECT_TRUE(f.game().IsGameOver());
    EXPECT_TRUE(KingFell());
}

TEST_F(EnemiesMatchTest, APlayerWhoStopsThrowingLosesTheMatch) {
    ScriptedPlayer player(f, ScriptedPlayer::Style::Careful);
    Play(player, 20);
    ASSERT_FALSE(f.game().IsGameOver());
    player.bThrowing = false;
    Play(player, 60);
    EXPECT_TRUE(f.game().IsGameOver());
    EXPECT_TRUE(KingFell());
    EXPECT_LT(f.manager().WaveIndex(), 4);
}
