/*
 * Puts soldiers into a small match and checks how they rise, climb, walk to the king, take hits,
 * freeze and die. The fixture spawns a soldier rising, climbing or walking; a test then advances
 * frames, physics steps or a time-limited RunUntil and reads the soldier's action, speed, animator
 * and collider. Effects outside the soldier, such as sounds, gems and smoke, are read as counts
 * that add up over a test. Where a soldier is removed, a Ref taken beforehand turns false, and the
 * plain reference must not be used after that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/King.h"
#include "core/MainGame.h"
#include "enemies/Soldier.h"
#include "enemies/SoldierManager.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/motion/Animator.h"
#include "platform/physics/Body.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/SpriteView.h"
#include "scenes/ThrownTemplates.h"
#include "tests/support/SoldierFixture.h"

namespace {
// GoogleTest builds a new object for each test, so every test starts with its own fixture and
// counts from zero.
class SoldierTest : public ::testing::Test {
protected:
    SoldierFixture f;

    static bool ColliderOn(const Soldier& s) {
        return s.GetComponent<PolygonCollider>()->IsRunning();
    }
    static Color Tint(const Soldier& s) { return s.GetComponent<SpriteView>()->materialColor(); }
    // Which of the five sounds a hit plays is left open, so the sum over all of them counts a hit
    // whichever was chosen.
    int HitSounds() const {
        int n = 0;
        for (int i = 0; i < 5; ++i)
            n += f.Sound("hit" + std::to_string(i));
        return n;
    }
    int BarrelSounds() const {
        return f.Sound("barrelhit0") + f.Sound("barrelhit1") + f.Sound("barrelhit2");
    }
};

// The tolerance is smaller than one step of an 8-bit channel (1/255 is about 0.0039), so
// neighbouring tints are told apart. Alpha is not compared.
void ExpectColor(Color c, Color want) {
    EXPECT_NEAR(c.r, want.r, 1e-3f);
    EXPECT_NEAR(c.g, want.g, 1e-3f);
    EXPECT_NEAR(c.b, want.b, 1e-3f);
}
}  // namespace

TEST_F(SoldierTest, RisesClimbsInAlternateStrokesWithRestsJumpsAtTheTopAndWalksToTheKing) {
    const float start = Time::time;
    Soldier& s = f.Spawn(SoldierKind::Normal, 0.5f);
    Ref<Soldier> alive(&s);
    f.t().Frames(1);
    EXPECT_EQ(s.Action(), SoldierAction::Appear);
    EXPECT_FALSE(s.CanBeAttacked());
    EXPECT_FALSE(ColliderOn(s));
    // The starting side is not fixed, so it is read here and the expected clip is worked out from
    // it: 1 means ClimbLeft, anything else ClimbRight.
    const int firstStroke = s.ClimbDir();
    EXPECT_EQ(s.BodyAnimator()->GetInteger("Direction"), firstStroke);

    // The rise ends at -3.5 after appearTime with the first stroke.
    ASSERT_TRUE(f.RunUntil([&] { return s.Action() == SoldierAction::Climb; }, 2));
    EXPECT_NEAR(Time::time - start, s.appearTime, 0.1f);
    EXPECT_NEAR(SoldierFixture::Y(s), Soldier::kAppearY, 1e-4f);
    EXPECT_TRUE(s.CanBeAttacked());
    EXPECT_TRUE(ColliderOn(s));
    EXPECT_EQ(s.BodyAnimator()->GetCurrentStateName(),
              firstStroke == 1 ? "ClimbLeft" : "ClimbRight");

    // Strokes and rests alternate; the soldier only rises while climbing.
    std::vector<SoldierAction> actions{s.Action()};
    std::vector<int> strokes{s.ClimbDir()};
    float y = SoldierFixture::Y(s);
    for (int i = 0; i < 300; ++i) {
        f.t().Frames(1);
        const float now = SoldierFixture::Y(s);
        // Height must stay equal only when this frame and the one before were both rests. On a
        // frame where the action changes, part of a stroke may still count, so there the soldier
        // may only not sink.
        if (s.Action() == SoldierAction::Rest && actions.back() == SoldierAction::Rest)
            EXPECT_FLOAT_EQ(now, y);
        else
            EXPECT_GE(now, y);
        y = now;
        // Only changes are stored, so 300 frames shrink to Climb, Rest, Climb and so on. The list
        // began with a climb, which is why even indices must be climbs below; a stroke's side is
        // noted once, on entering it.
        if (s.Action() != actions.back()) {
            actions.push_back(s.Action());
            if (s.Action() == SoldierAction::Climb)
                strokes.push_back(s.ClimbDir());
        }
    }
    // Four strokes give three neighbouring pairs to compare; with a single stroke the alternation
    // check would pass without testing anything.
    ASSERT_GE(strokes.size(), 4u);
    for (size_t i = 0; i < actions.size(); ++i)
        EXPECT_EQ(actions[i], i % 2 == 0 ? SoldierAction::Climb : SoldierAction::Rest);
    for (size_t i = 1; i < strokes.size(); ++i)
        EXPECT_NE(strokes[i], strokes[i - 1]);

    // Near the top: the jump starts at y 3.6, then the soldier walks along the top.
    SoldierFixture::RootOf(s).transform.SetPosition({0.5f, 3.3f, 0});
    ASSERT_TRUE(f.RunUntil([&] { return s.BodyAnimator()->IsInState("Jump"); }, 3));
    EXPECT_GE(SoldierFixture::Y(s), Soldier::kJumpY);
    // RunUntil stops soon after the jump begins, so the soldier can be only slightly past the
    // line; a late jump would exceed this bound.
    EXPECT_LT(SoldierFixture::Y(s), Soldier::kJumpY + 0.1f);
    EXPECT_FALSE(s.CanBeAttacked());
    ASSERT_TRUE(f.RunUntil([&] { return s.Action() == SoldierAction::ChaseTheKing; }, 1));
    EXPECT_EQ(s.velocity, -2);
    EXPECT_FALSE(ColliderOn(s));
    const SpriteView* sprite = s.GetComponent<SpriteView>();
    EXPECT_EQ(sprite->sortingLayerID, 0);
    EXPECT_EQ(sprite->sortingOrder, 0);

    // At the real king: the match is over, the king falls, the soldier vanishes in smoke.
    ASSERT_TRUE(f.RunUntil([&] { return !alive; }, 1));
    EXPECT_TRUE(f.game().IsGameOver());
    EXPECT_TRUE(f.match.king().IsReadyToFall());
    EXPECT_EQ(f.Sound("fight"), 1);
    EXPECT_EQ(f.Count("fightsmoke(Clone)"), 1);
}

TEST_F(SoldierTest, AFakeKingAbsorbsTheAttackThenTheRealKingFallsAndEveryoneStops) {
    f.game().EnableFakeKing();  // the left fake king, at x -0.9, is the target
    f.t().Frames(40);
    // From x -2 the fake king at -0.9 lies to the right, so the speed is positive.
    Soldier& first = f.Walking(SoldierKind::Normal, -2);
    Ref<Soldier> firstAlive(&first);
    EXPECT_EQ(first.velocity, 2);
    ASSERT_TRUE(f.RunUntil([&] { return !firstAlive; }, 2));
    EXPECT_FALSE(f.game().IsGameOver());
    EXPECT_EQ(f.Sound("fight"), 1);
    // The fake king is used up by one attack, and the target moves on to the real one.
    EXPECT_EQ(f.game().KingTarget(), &f.match.king().node());

    // This soldier is a bystander on the wall: it shows that the end of the match stops soldiers
    // that never reached a king.
    Soldier& climber = f.Climbing(SoldierKind::Normal, {1.5f, 0});
    Soldier& second = f.Walking(SoldierKind::Normal, -1.5f);
    Ref<Soldier> secondAlive(&second);
    ASSERT_TRUE(f.RunUntil([&] { return !secondAlive; }, 2));
    EXPECT_TRUE(f.game().IsGameOver());
    // Counted over the whole test: one fight at the fake king and one at the real one.
    EXPECT_EQ(f.Sound("fight"), 2);
    EXPECT_EQ(climber.Action(), SoldierAction::Stop);
    EXPECT_EQ(climber.BodyAnimator()->speed, 0);
    const float y = SoldierFixture::Y(climber);
    f.t().Frames(30);
    EXPECT_FLOAT_EQ(SoldierFixture::Y(climber), y);
}

TEST_F(SoldierTest, TurnsBackWhenTheFakeKingAheadIsRemoved) {
    f.game().EnableFakeKing();
    f.t().Frames(40);
    Soldier& s = f.Walking(SoldierKind::Normal, -0.3f);
    EXPECT_EQ(s.velocity, -2);  // towards the fake king at -0.9
    f.game().DisableFakeKing();
    // The soldier stands at about -0.3, between the two kings, so a change of target must reverse
    // it, and a single physics step has to be enough.
    f.t().PhysicsSteps(1);
    EXPECT_EQ(s.velocity, 2);  // back to the real king at 0
    Ref<Soldier> alive(&s);
    ASSERT_TRUE(f.RunUntil([&] { return !alive; }, 1));
    EXPECT_TRUE(f.game().IsGameOver());
}

TEST_F(SoldierTest, ABallThatHitsDropsAGemAndTheFallClipRemovesTheSoldier) {
    Soldier& s = f.Climbing(SoldierKind::Normal, {0.5f, -1});
    Ref<Soldier> alive(&s);
    const int counted = f.manager().SoldierCount();
    f.t().PhysicsSteps(1);
    // A ball dropped onto the soldier's head.
    ThrownTemplates::ByWeapon()[0]->Spawn({0.5f, -0.3f, 0});
    ASSERT_TRUE(f.RunUntil([&] { return s.Hp() == 0; }, 1));
    EXPECT_EQ(BarrelSounds(), 1);
    EXPECT_EQ(f.Gems(), 1);
    // Either side is allowed, but the side chosen must match the clip played: 1 is FallLeft, 2 is
    // FallRight.
    const int fall = s.BodyAnimator()->GetInteger("FallDirection");
    EXPECT_TRUE(fall == 1 || fall == 2);
    // Health reaches zero at the contact, while the action may turn to Fall slightly later, so the
    // two are awaited separately.
    ASSERT_TRUE(f.RunUntil([&] { return s.Action() == SoldierAction::Fall; }, 0.2f));
    EXPECT_EQ(s.BodyAnimator()->GetCurrentStateName(), fall == 1 ? "FallLeft" : "FallRight");
    EXPECT_EQ(s.velocity, -3);
    EXPECT_FALSE(ColliderOn(s));
    EXPECT_FALSE(s.CanBeAttacked());

    // Every later hit repeats the death reaction; the fall clip's Disappear removes it.
    s.OnHit(1);
    EXPECT_EQ(f.Gems(), 2);
    ASSERT_TRUE(f.RunUntil([&] { return !alive; }, 2));
    // One fewer although two hits landed: the manager counts soldiers, not death reactions.
    EXPECT_EQ(f.manager().SoldierCount(), counted - 1);
}

TEST_F(SoldierTest, NothingHurtsARisingSoldier) {
    Soldier& s = f.Spawn(SoldierKind::Normal, 0);
    f.t().Frames(5);
    // The hits below prove something only while the rise is still going on, so the test ends here
    // if it is already over.
    ASSERT_EQ(s.Action(), SoldierAction::Appear);
    s.OnHit(1);
    f.Touch(s, ThrownKind::SnowBall);
    EXPECT_EQ(s.Hp(), 1);
    EXPECT_EQ(s.Frozen(), Soldier::FrozenStatus::None);
    EXPECT_EQ(f.Gems(), 0);
}

TEST_F(SoldierTest, ContactsHurtAndSoundByWhatTouched) {
    // One row per kind of contact, each against a fresh soldier with 1 health. Without a thrown
    // kind, name and tag describe the other object. The last two numbers are how many barrel and
    // wood sounds the touch must add. A bomb or bottle leaves the health at 1, so touching it does
    // no harm by itself.
    struct Case {
        const char* what;
        std::optional<ThrownKind> thrown;  // else something of that name and tag
        const char *name, *tag;
        int hp;
        int barrel, wood;
    };
    const Case cases[] = {{"ball", ThrownKind::Ball, "", "", 0, 1, 0},
                          {"big ball", ThrownKind::BigBall, "", "", 0, 1, 0},
                          {"log", ThrownKind::Wood, "", "", 0, 0, 1},
                          {"bomb", ThrownKind::Bomb, "", "", 1, 0, 0},
                          {"bottle", ThrownKind::Poison, "", "", 1, 0, 0},
                          {"stone", ThrownKind::Stone, "", "", 0, 0, 0},
                          // Named as a bomb's copy, but no thrown object: the name spares nothing.
                          {"a bomb's name", std::nullopt, "Bomb(Clone)", "Ball", 0, 0, 0},
                          {"falling soldier", std::nullopt, "Body", "FallingSoldier", 0, 0, 0},
                          {"tower", std::nullopt, "Tower", "Untagged", 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Soldier& s = f.Climbing(SoldierKind::Normal, {0, 0});
        // Sounds add up over the rows, so each row is judged by the difference from these values.
        const int barrel = BarrelSounds(), wood = f.Sound("wood");
        if (c.thrown)
            f.Touch(s, *c.thrown);
        else
            f.Touch(s, c.name, c.tag);
        EXPECT_EQ(s.Hp(), c.hp);
        EXPECT_EQ(BarrelSounds() - barrel, c.barrel);
        EXPECT_EQ(f.Sound("wood") - wood, c.wood);
        // Removes the whole soldier from its root, since the next row places its own at the same
        // spot.
        Destroy(&SoldierFixture::RootOf(s));
    }
}

// A defeated soldier repeats its death reaction on every hit, so one soldier gives 600 samples; no
// time passes, so the fall clip cannot remove it in between. Gold is expected 60 times and a sound
// 500 times. For independent draws the standard deviations are about 7.3 and 9.1, so the margins
// of 25 and 35 are more than three of them and a chance failure is rare.
TEST_F(SoldierTest, OneGemInTenIsGoldAndFiveDeathsInSixAreHeard) {
    Soldier& s = f.Climbing(SoldierKind::Normal, {0, 0});
    const int n = 600;
    for (int i = 0; i < n; ++i)
        s.OnHit(1);
    EXPECT_EQ(f.Gems(), n);
    EXPECT_NEAR(f.Count("goldgem(Clone)"), n / 10, 25);
    EXPECT_NEAR(HitSounds(), n * 5 / 6, 35);
}

TEST_F(SoldierTest, TwoSnowballsSlowTwiceAndTheLastTimerRestoresTheSavedSpeed) {
    Soldier& s = f.Climbing(SoldierKind::Normal, {0, -2});
    const float v = s.velocity;
    f.Touch(s, ThrownKind::SnowBall);
    EXPECT_EQ(s.Frozen(), Soldier::FrozenStatus::SlowDown);
    EXPECT_FLOAT_EQ(s.velocity, v * 0.3f);
    EXPECT_FLOAT_EQ(s.BodyAnimator()->speed, 0.3f);
    ExpectColor(Tint(s), Color(19 / 255.f, 160 / 255.f, 236 / 255.f));
    f.t().Seconds(2);
    f.Touch(s, ThrownKind::SnowBall);
    // Each ball multiplies the current speed, so two leave 0.09 of the first value.
    EXPECT_FLOAT_EQ(s.velocity, v * 0.3f * 0.3f);
    EXPECT_EQ(s.SnowBallCounter(), 2);

    // The first timer only counts down; the second ends the slow-down 5 s after its hit.
    f.t().Seconds(3.1f);
    // The balls hit at 0 s and 2 s. It is now 5.1 s, past the first timer's end at 5 s; the next
    // wait leads to 7.1 s, past the second's at 7 s.
    EXPECT_EQ(s.SnowBallCounter(), 1);
    EXPECT_EQ(s.Frozen(), Soldier::FrozenStatus::SlowDown);
    f.t().Seconds(2);
    EXPECT_EQ(s.SnowBallCounter(), 0);
    EXPECT_EQ(s.Frozen(), Soldier::FrozenStatus::None);
    // The speed given back is the one the second ball found, 0.3 of the first value, while the
    // animation returns to full speed.
    EXPECT_FLOAT_EQ(s.velocity, v * 0.3f);
    EXPECT_FLOAT_EQ(s.BodyAnimator()->speed, 1);
    ExpectColor(Tint(s), Color::white());
}

TEST_F(SoldierTest, TheThirdSnowballFreezesToDeathAndTheBlockFellsTheSoldierBelow) {
    Soldier& below = f.Climbing(SoldierKind::Normal, {0.2f, -2.5f});
    below.Stop();  // holds still under the falling block
    Soldier& s = f.Climbing(SoldierKind::Normal, {0.2f, 0});
    Ref<Soldier> alive(&s);
    // The three touches come with no time between them, so no slow-down timer can run out before
    // the third.
    for (int i = 0; i < 3; ++i)
        f.Touch(s, ThrownKind::SnowBall);
    EXPECT_EQ(s.Frozen(), Soldier::FrozenStatus::Freeze);
    EXPECT_EQ(s.Hp(), -3);
    // This tag is what makes the block dangerous: the contact test shows that touching something
    // tagged so costs a soldier its health.
    EXPECT_EQ(s.node().tag, "FallingSoldier");
    EXPECT_NE(s.GetComponent<Body>(), nullptr);
    EXPECT_EQ(s.Action(), SoldierAction::Fall);
    EXPECT_EQ(s.velocity, -4);
    EXPECT_EQ(s.BodyAnimator()->speed, 0);
    EXPECT_EQ(f.Gems(), 1);
    ExpectColor(Tint(s), Color(17 / 255.f, 113 / 255.f, 231 / 255.f));

    ASSERT_TRUE(f.RunUntil([&] { return below.Hp() == 0; }, 2));
    // The animation never moves again, so only the ground removes it.
    ASSERT_TRUE(f.RunUntil([&] { return !alive; }, 3));
    EXPECT_EQ(f.Count("smoke(Clone)"), 1);
}

TEST_F(SoldierTest, WithOilARestingSoldierSlidesDownAtAQuarterOfItsSpeed) {
    Soldier& s = f.Climbing(SoldierKind::Normal, {0, 0});
    ASSERT_TRUE(f.RunUntil([&] { return s.Action() == SoldierAction::Rest; }, 2));
    float y = SoldierFixture::Y(s);
    f.t().PhysicsSteps(5);
    // Checked again after the steps: had the rest ended among them, the soldier would have climbed
    // and the heights would say nothing about resting.
    ASSERT_EQ(s.Action(), SoldierAction::Rest);
    EXPECT_FLOAT_EQ(SoldierFixture::Y(s), y);

    ASSERT_TRUE(f.game().playerConfig.AddBonus(9));
    y = SoldierFixture::Y(s);
    f.t().PhysicsSteps(5);
    ASSERT_EQ(s.Action(), SoldierAction::Rest);
    // Five steps at a quarter of the speed sink the soldier as far as 1.25 steps at full speed
    // would.
    EXPECT_NEAR(SoldierFixture::Y(s), y - 5 * Time::stepSeconds * s.velocity * 0.25f, 1e-4f);
}

TEST_F(SoldierTest, StopFreezesTheSoldierAndItsAnimation) {
    Soldier& s = f.Climbing(SoldierKind::Normal, {0, 0});
    s.Stop();
    const float y = SoldierFixture::Y(s);
    const std::string state = s.BodyAnimator()->GetCurrentStateName();
    // Long enough for a moving soldier to change its action: the oil test expects a climbing one
    // to begin a rest within 2 s.
    f.t().Seconds(2);
    EXPECT_EQ(s.Action(), SoldierAction::Stop);
    EXPECT_FLOAT_EQ(SoldierFixture::Y(s), y);
    EXPECT_EQ(s.BodyAnimator()->GetCurrentStateName(), state);
    // A stopped soldier still falls when defeated.
    s.OnHit(1);
    // Stopping holds the animation at speed 0; it must run again for the fall clip to reach the
    // Disappear that removes the soldier.
    EXPECT_EQ(s.BodyAnimator()->speed, 1);
}
