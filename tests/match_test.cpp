#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Fade.h"
#include "core/King.h"
#include "core/MainGame.h"
#include "core/WindSimulator.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/motion/WindArea.h"
#include "platform/physics/Body.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "platform/services/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "tests/support/MatchFixture.h"

namespace {
class MatchTest : public ::testing::Test {
protected:
    // Must stay the first member: game and pc are references into it, and members are initialised
    // in the order they are declared.
    MatchFixture match;
    MainGame& game = match.game();
    PlayerConfig& pc = game.playerConfig;

    // Finds default balls by the name their clones get. Objects thrown with another weapon, such
    // as bigball(Clone), are not in the list.
    std::vector<Node*> Balls() const { return match.Named("ball(Clone)"); }
    bool IndicatorShown() const { return game.ballToLaunch->active(); }
    // Taps the world point and runs the frame that reads the tap.
    void Tap(Vec2 world) {
        match.TapWorld(world);
        match.t.Frames(1);
    }
};
}  // namespace

// The velocity is the tapped point times 1.4, measured from the world origin and not from the
// launch point. A tap at (0, 3.5), exactly where the ball starts, still throws it upwards at 3.5 *
// 1.4 = 4.9, and a tap at the origin gives no speed at all.
TEST_F(MatchTest, TapThrowsFromTheTowerTopWithTheTappedPointScaled) {
    struct Case {
        Vec2 tap, velocity;
    };
    for (const Case& c :
         {Case{{0, 0}, {0, 0}}, Case{{0, 3.5f}, {0, 4.9f}}, Case{{-2, -4}, {-2.8f, -5.6f}}}) {
        SCOPED_TRACE(std::to_string(c.tap.x) + ", " + std::to_string(c.tap.y));
        for (Node* b : Balls())
            Destroy(b);
        // Lets the match notice that the last case's ball is gone; until then the gate stays shut
        // and the next tap would throw nothing.
        match.t.Frames(1);
        ASSERT_TRUE(pc.ThrowEnable());
        Tap(c.tap);
        std::vector<Node*> thrown = Balls();
        ASSERT_EQ(thrown.size(), 1u);
        EXPECT_EQ(thrown[0]->transform.position(), Vec3(0, 3.5f, 0));
        const Vec2 v = thrown[0]->GetComponent<Body>()->velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
        EXPECT_FALSE(pc.ThrowEnable());
        EXPECT_FALSE(IndicatorShown());
    }
}

// The first ball is still pending at the second tap, so that tap is dropped and not kept for
// later.
TEST_F(MatchTest, WithoutAgileOneObjectAtATime) {
    Tap({1, 1});
    Tap({-1, 1});
    EXPECT_EQ(Balls().size(), 1u);
    EXPECT_FALSE(IndicatorShown());
}

TEST_F(MatchTest, AgileThrowsAtOnceUntilItRunsOut) {
    ASSERT_TRUE(pc.AddBonus(7));  // five quick throws
    for (int i = 1; i <= 4; ++i) {
        Tap({0.3f * static_cast<float>(i), 2});
        EXPECT_EQ(Balls().size(), static_cast<size_t>(i));
        EXPECT_TRUE(IndicatorShown());
    }
    Tap({-1, 2});  // the last quick throw hides the indicator at once
    EXPECT_EQ(Balls().size(), 5u);
    EXPECT_FALSE(pc.CheckHasSkill(BonusType::Skill_Agile));
    EXPECT_FALSE(IndicatorShown());
    Tap({-1.5f, 2});  // and throwing waits for every pending object
    EXPECT_EQ(Balls().size(), 5u);
    for (Node* b : Balls())
        Destroy(b);
    match.t.Frames(1);
    EXPECT_TRUE(pc.ThrowEnable());
    EXPECT_TRUE(IndicatorShown());
}

// Quick throws from an empty field leave the indicator on, so here it is the ordinary throw made
// before the bonus that keeps it hidden, even though the quick throw itself goes out.
TEST_F(MatchTest, AgilePickedWhileAnObjectIsPending) {
    Tap({1, 1});
    ASSERT_TRUE(pc.AddBonus(7));
    Tap({-1, 1});
    EXPECT_EQ(Balls().size(), 2u);
    EXPECT_FALSE(IndicatorShown());  // the gate counter is still above 0
}

TEST_F(MatchTest, TapsOverTheInterfaceOrWhilePausedAreIgnored) {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* panel = Node::Create("Panel", &canvas->transform);
    auto* rect = panel->AddComponent<UiRect>();
    rect->sizeAdded = {200, 200};
    rect->SetAnchorOffset({0, 0});  // over the middle of the screen
    panel->AddComponent<Image>();
    Tap({0, 0});
    EXPECT_TRUE(Balls().empty());
    // Takes the panel out of the way, so that the taps below can be blocked only by the pause.
    canvas->SetActive(false);

    game.PauseGame();
    Tap({0, 0});
    EXPECT_TRUE(game.IsPaused());
    EXPECT_TRUE(Balls().empty());
    game.ResumeGame();
    Tap({0, 0});  // the frame that ends the pause ignores its tap
    EXPECT_FALSE(game.IsPaused());
    EXPECT_TRUE(Balls().empty());
    Tap({0, 0});
    EXPECT_EQ(Balls().size(), 1u);
}

TEST(MatchStartTest, TapsBeforeTheStartAreIgnored) {
    // Built by hand because the MatchTest fixture starts its match at once.
    MatchFixture match(MatchFixture::Options{.bStartMatch = false});
    EXPECT_FALSE(match.game().IsGameStart());
    match.TapWorld({0, 0});
    match.t.Frames(1);
    EXPECT_TRUE(match.Named("ball(Clone)").empty());
    match.game().StartGame();
    // Either of the two tracks may be picked, so the sum is checked: exactly one has to play.
    EXPECT_EQ(match.SoundCount("bg0") + match.SoundCount("bg1"), 1);
    match.TapWorld({0, 0});
    match.t.Frames(1);
    EXPECT_EQ(match.Named("ball(Clone)").size(), 1u);
}

TEST_F(MatchTest, TheWeaponInHandPicksTheTemplateAndIsCounted) {
    // Id 0 with a count of 1: the single throw uses it up, and the hand falls back to the default
    // ball.
    pc.m_weapon = {0, 1};  // one big ball
    Tap({1, 0});
    EXPECT_EQ(match.Named("bigball(Clone)").size(), 1u);
    EXPECT_EQ(pc.m_weapon, IdCount::DefaultBall());
}

TEST_F(MatchTest, StartLevelsUpQuietlyAndExperienceCarriesOver) {
    EXPECT_EQ(pc.m_iPlayerLevel, 1);
    EXPECT_EQ(game.ExpFullRange(), 200);
    EXPECT_FALSE(Log::Contains("Level Up!"));
    EXPECT_FALSE(game.IsPaused());

    // 700 - 200 leaves 500, still more than the next range of 200, yet the level rises only once.
    // The rest waits for the next gain: 500 + 1 - 200 = 301 at level 3.
    game.AddExp(700);  // one level at most per gain
    EXPECT_EQ(pc.m_iPlayerLevel, 2);
    EXPECT_EQ(game.ExpValue(), 500);
    EXPECT_EQ(game.ExpFullRange(), 200);
    EXPECT_EQ(Time::scale, 0);
    EXPECT_TRUE(game.IsPaused());
    EXPECT_TRUE(Log::Contains("Level Up! Level: 2"));

    game.ResumeGame();
    match.t.Frames(1);
    game.AddExp(1);
    EXPECT_EQ(pc.m_iPlayerLevel, 3);
    EXPECT_EQ(game.ExpValue(), 301);

    game.ResumeGame();
    match.t.Frames(1);
    // Replaces the 301 left over, so the sum is easy to follow: 190 + 50 - 200 = 40. Level 4 then
    // needs 300, which 40 + 100 does not reach.
    pc.m_iExpValue = 190;
    game.AddExp(50);
    EXPECT_EQ(pc.m_iPlayerLevel, 4);
    EXPECT_EQ(game.ExpValue(), 40);
    EXPECT_EQ(game.ExpFullRange(), 300);
    EXPECT_EQ(Time::scale, 0);
    EXPECT_TRUE(Log::Contains("Level Up! Level: 4"));

    game.ResumeGame();
    match.t.Frames(1);
    game.AddExp(100);  // below the range: no level
    EXPECT_EQ(pc.m_iPlayerLevel, 4);
    EXPECT_EQ(game.ExpValue(), 140);
    EXPECT_EQ(Time::scale, 1);
}

TEST_F(MatchTest, KingFallWithoutFakeKings) {
    EXPECT_EQ(game.KingTarget(), &match.king().node());
    EXPECT_FLOAT_EQ(game.GetKingTargetPosX(), 0);
    EXPECT_TRUE(game.KingFall());
    EXPECT_TRUE(match.king().IsReadyToFall());
}

// KingFall returns false when a fake king takes the hit and true once the real king falls. The
// number of hits absorbed follows the fake kings on show, not the Life bonuses held: one Life and
// two fakes absorb two.
TEST_F(MatchTest, FakeKingsAbsorbAttacksAndTheTargetMovesOn) {
    Node* first = game.lstFakeKings[0].get();
    Node* second = game.lstFakeKings[1].get();
    pc.AddBonus(8);  // one Life
    game.EnableFakeKing();
    EXPECT_TRUE(first->active());
    EXPECT_EQ(game.KingTarget(), first);
    EXPECT_FLOAT_EQ(game.GetKingTargetPosX(), first->transform.position().x);
    game.EnableFakeKing();  // the second one shows, the target stays
    EXPECT_TRUE(second->active());
    EXPECT_EQ(game.KingTarget(), first);
    match.t.Seconds(0.6f);

    EXPECT_FALSE(game.KingFall());
    EXPECT_EQ(first->GetComponent<Fade>()->step(), Fade::FadingOut);
    // The target moves on as soon as the fade starts, while the first fake king's node goes
    // inactive only when the fade ends.
    EXPECT_EQ(game.KingTarget(), second);
    EXPECT_FALSE(pc.CheckHasSkill(BonusType::Skill_Life));
    match.t.Seconds(0.6f);
    EXPECT_FALSE(first->active());

    EXPECT_FALSE(game.KingFall());  // absorbed with no Life left in the list
    EXPECT_EQ(game.KingTarget(), &match.king().node());
    EXPECT_FALSE(match.king().IsReadyToFall());
    EXPECT_TRUE(game.KingFall());
    EXPECT_TRUE(match.king().IsReadyToFall());

    game.EnableFakeKing();  // every one hidden again: the first list element comes back
    EXPECT_EQ(game.KingTarget(), first);
}

TEST_F(MatchTest, GameOverCountsTheFinishedMatch) {
    EXPECT_FALSE(KeyValueStore::HasKey("RoundCount"));
    game.GameOver();
    EXPECT_TRUE(game.IsGameOver());
    EXPECT_FALSE(IndicatorShown());
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount"), 1);
    // GameOver counts on every call, so one match can try several stored values: a missing key
    // gives 1, 4 gives 5, and a negative count starts over at 1 instead of rising to -2.
    KeyValueStore::SetInt("RoundCount", 4);
    game.GameOver();
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount"), 5);
    KeyValueStore::SetInt("RoundCount", -3);
    game.GameOver();
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount"), 1);

    Tap({0, 0});  // over: no more throws
    EXPECT_TRUE(Balls().empty());
}

// What was under way when the match ended must not bring the match back to life: a gem that
// still reaches the king adds its experience but raises no level (no bonus choice freezing
// the fall and the results), and a thrown object that lands afterwards does not show the
// launch indicator again.
TEST_F(MatchTest, AfterTheEndNothingUnderWayLevelsUpOrShowsTheIndicator) {
    // Has to be thrown before the end, since taps are ignored after GameOver.
    Tap({1, 1});
    ASSERT_EQ(Balls().size(), 1u);
    const int level = pc.m_iPlayerLevel;
    const int exp = pc.m_iExpValue;
    game.GameOver();

    Log::Clear();
    // Twice the full range would raise a level in a running match; here the whole amount just
    // stays in the experience value.
    game.AddExp(pc.m_iExpFullRange * 2);
    match.t.Frames(1);
    EXPECT_EQ(pc.m_iExpValue, exp + pc.m_iExpFullRange * 2);
    EXPECT_EQ(pc.m_iPlayerLevel, level);
    EXPECT_FALSE(Log::Contains("Level Up!"));
    EXPECT_EQ(Time::scale, 1);
    EXPECT_FALSE(game.IsPaused());

    for (Node* b : Balls())
        Destroy(b);
    match.t.Frames(1);
    EXPECT_FALSE(IndicatorShown());
}

TEST_F(MatchTest, LaunchIndicatorShowsTheWeaponInHand) {
    const char* expected[] = {"ball",  "bigball",  "wood",  "bombtolaunch",
                              "stone", "snowball", "poison"};
    auto shown = [&] { return game.ballToLaunch->GetComponent<SpriteView>()->sprite()->path(); };
    // Ids start at -1, the default ball, hence the shift by one into the table: id 0 is bigball
    // and id 5 is poison.
    for (int id = -1; id <= 5; ++id) {
        game.ChangeBallToLaunch(id);
        EXPECT_EQ(shown(), expected[id + 1]);
    }
    // Comes after poison on purpose: a fallback to the default ball would show up as a changed
    // sprite.
    game.ChangeBallToLaunch(-2);  // an empty slot changes nothing
    EXPECT_EQ(shown(), "poison");
}

// Direction 2 pushes towards positive x and direction 1 towards negative x; 0 means no wind.
// WindStop clears the direction and disables the area, but the area keeps the way it was last
// turned.
TEST_F(MatchTest, WindAndTowerOilAreForwarded) {
    WindArea* zone = game.windSimulator->m_windZone.get();
    ParticleSystem* petals = game.windSimulator->m_petalSystem.get();
    EXPECT_FALSE(zone->enabled());
    game.StartPetals();
    EXPECT_TRUE(petals->isPlaying());
    game.WindBlow(2);
    EXPECT_EQ(game.WindDirection(), 2);
    EXPECT_TRUE(zone->enabled());
    EXPECT_GT(zone->Force().x, 0);
    game.WindStop();
    EXPECT_EQ(game.WindDirection(), 0);
    EXPECT_FALSE(zone->enabled());
    game.WindBlow(1);
    game.WindStop();
    game.ResumWindBlow();  // the direction was cleared: the area blows on as it was turned
    EXPECT_TRUE(zone->enabled());
    EXPECT_LT(zone->Force().x, 0);
    // This time no WindStop comes in between, so the direction is still set and resuming keeps it
    // at 1.
    game.WindBlow(1);
    game.ResumWindBlow();
    EXPECT_EQ(game.WindDirection(), 1);
    game.StopPetals();
    EXPECT_FALSE(petals->isEmitting());

    Fade* oil = game.towerOil.get();
    EXPECT_FALSE(oil->node().active());
    game.ShowTowerOil();
    EXPECT_TRUE(oil->node().active());
    match.t.Seconds(0.6f);
    EXPECT_EQ(oil->step(), Fade::Shown);
    // Hiding fades the oil out first, so its node is checked for being inactive only after the
    // wait.
    game.HideTowerOil();
    match.t.Seconds(0.6f);
    EXPECT_FALSE(oil->node().active());
}
