/*
 * Spawns soldiers that wear armour or a helmet, or that leap, and checks what hits, freezing and
 * time do to them. Damage arrives either directly through OnHit or as a thrown object that touches
 * the soldier at a chosen point, and the outcome is read from hit points, broken pieces, sounds
 * and gems. Armour and helmet are nodes with an animator and sprite of their own, so several tests
 * check that they keep in step with the body. Sound and gem counts add up over a test, so later
 * expectations include what earlier hits caused; gtest builds a new fixture for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemies/Soldier.h"
#include "enemies/SoldierArmoered.h"
#include "enemies/SoldierFullArmored.h"
#include "enemies/SoldierHeavyHelmet.h"
#include "enemies/SoldierLeap.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/motion/Animator.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "scenes/SoldierAnimations.h"
#include "tests/support/SoldierFixture.h"

namespace {
class VariantsTest : public ::testing::Test {
protected:
    SoldierFixture f;

    // The cast is to a reference, so a kind that spawns another class throws std::bad_cast and
    // fails the test there, instead of running on with a wrong object.
    template <class T>
    T& Climbing(SoldierKind kind, Vec2 pos = {0, 0}) {
        return dynamic_cast<T&>(f.Climbing(kind, pos));
    }
    static const std::string& SpriteOf(const Ref<Node>& overlay) {
        return overlay->GetComponent<SpriteView>()->sprite()->path();
    }
    static Animator& AnimatorOf(const Ref<Node>& overlay) {
        return *overlay->GetComponent<Animator>();
    }
};

// An armoured soldier tough enough to live through a freeze, which no shipped kind is.
class ToughArmored : public SoldierArmoered {
protected:
    // Six hit points leave 2 after the three snowballs of the freeze test. This override does not
    // call the base OnCreate, so nothing done there applies to this class.
    void OnCreate() override { hp = 6; }
};

// Shared by the body's and the armour's animations, so both are built from the same values.
const SoldierAnimations::Look kLook{"soldier", 1.0f, 1.24f, 0.55f, 0.45f, false};

// Builds root, then Body, then Armor as a child of Body, so the armour moves with the body. The
// soldier component sits on Body, which is why the test looks for it with FindInChildren, and its
// links to the root and the armour are set by hand here.
const Template kToughArmored("tough", [](Node& root) {
    Node* body = Node::Create("Body", &root.transform);
    body->tag = "Soldier";
    body->AddComponent<SpriteView>();
    body->AddComponent<Animator>(SoldierAnimations::BodyAnimations(kLook));
    auto* soldier = body->AddComponent<ToughArmored>();
    soldier->objSoldier = &root;
    Node* armor = Node::Create("Armor", &body->transform);
    armor->AddComponent<SpriteView>();
    armor->AddComponent<Animator>(SoldierAnimations::Armor("armor", kLook));
    soldier->m_armor = armor;
});
}  // namespace

TEST_F(VariantsTest, ArmourBreaksOnceIntoThreePiecesAndTheSecondHitKills) {
    auto& s = Climbing<SoldierArmoered>(SoldierKind::Armored);
    EXPECT_EQ(s.Hp(), 2);
    s.OnHit(1);
    EXPECT_EQ(s.Hp(), 1);
    EXPECT_TRUE(s.ArmorDestroyed());
    EXPECT_FALSE(s.m_armor->active());
    for (const char* piece : {"armorpiece1(Clone)", "armorpiece2(Clone)", "armorpiece3(Clone)"})
        EXPECT_EQ(f.Count(piece), 1) << piece;
    // Three pieces but one crash. The count must still be 1 after the second hit, which shows that
    // the armour does not break again.
    EXPECT_EQ(f.Sound("armorcrash"), 1);
    EXPECT_EQ(f.Gems(), 0);

    s.OnHit(1);
    EXPECT_EQ(s.Hp(), 0);
    EXPECT_EQ(f.Gems(), 1);
    EXPECT_EQ(f.Sound("armorcrash"), 1);
    // No further hit is made: the pieces disappear by themselves as time passes.
    f.t().Seconds(4.3f);
    EXPECT_EQ(f.Count("armorpiece1(Clone)"), 0);
}

TEST_F(VariantsTest, FullArmourLosesHelmetThenArmourThenFalls) {
    auto& s = Climbing<SoldierFullArmored>(SoldierKind::FullArmored);
    EXPECT_EQ(s.Hp(), 3);
    s.OnHit(1);
    EXPECT_TRUE(s.HelmetDestroyed());
    EXPECT_FALSE(s.ArmorDestroyed());
    EXPECT_FALSE(s.m_helmet->active());
    EXPECT_EQ(f.Count("helmetpiece1(Clone)") + f.Count("helmetpiece2(Clone)"), 2);
    s.OnHit(1);
    EXPECT_TRUE(s.ArmorDestroyed());
    // One crash for the helmet and one for the armour; the last hit adds none.
    EXPECT_EQ(f.Sound("armorcrash"), 2);
    EXPECT_EQ(f.Gems(), 0);
    s.OnHit(1);
    EXPECT_EQ(s.Hp(), 0);
    EXPECT_EQ(f.Gems(), 1);
    EXPECT_EQ(f.Sound("armorcrash"), 2);
}

TEST_F(VariantsTest, ABombOnAFullArmouredSoldierBreaksEverythingAtOnce) {
    auto& s = Climbing<SoldierFullArmored>(SoldierKind::FullArmored);
    // The blow of 4 is more than the 3 hit points, and Hp must stop at 0 rather than go to -1.
    // Both overlays still break, with a crash for each.
    s.OnHit(4);
    EXPECT_EQ(s.Hp(), 0);
    EXPECT_TRUE(s.ArmorDestroyed());
    EXPECT_TRUE(s.HelmetDestroyed());
    EXPECT_EQ(f.Gems(), 1);
    EXPECT_EQ(f.Sound("armorcrash"), 2);
    EXPECT_EQ(f.Count("armorpiece1(Clone)") + f.Count("helmetpiece1(Clone)"), 2);
}

TEST_F(VariantsTest, OverlaysFollowTheStrokesTheJumpAndTheDrawingOrder) {
    auto& s = dynamic_cast<SoldierFullArmored&>(f.Spawn(SoldierKind::FullArmored, 1.5f));
    ASSERT_TRUE(f.RunUntil([&] { return s.Action() == SoldierAction::Climb; }, 2));
    // Climb has already moved on to the next stroke: the overlays show the one just begun.
    const char* side = s.ClimbDir() == 2 ? "left" : "right";
    EXPECT_EQ(AnimatorOf(s.m_armor).GetCurrentStateName(), std::string("Armor_climb") + side);
    EXPECT_EQ(AnimatorOf(s.m_helmet).GetCurrentStateName(), std::string("Helmet_climb") + side);
    ASSERT_TRUE(f.RunUntil([&] { return s.Action() == SoldierAction::Rest; }, 2));
    // Gives the overlays' animators time to show the new state's sprite before it is read.
    f.t().Frames(2);
    EXPECT_EQ(SpriteOf(s.m_armor), "fullarmor_rest");
    EXPECT_EQ(SpriteOf(s.m_helmet), "helmet_rest");

    // Lifts the soldier near the top instead of waiting for the whole climb. From here it jumps,
    // and cannot be attacked once the jump has begun.
    SoldierFixture::RootOf(s).transform.SetPosition({1.5f, 3.5f, 0});
    ASSERT_TRUE(f.RunUntil([&] { return !s.CanBeAttacked(); }, 3));
    EXPECT_TRUE(AnimatorOf(s.m_armor).GetBool("Jump"));
    EXPECT_EQ(AnimatorOf(s.m_helmet).GetCurrentStateName(), "Helmet_jump");
    ASSERT_TRUE(f.RunUntil([&] { return s.Action() == SoldierAction::ChaseTheKing; }, 1));
    for (const Ref<Node>* overlay : {&s.m_armor, &s.m_helmet}) {
        const auto* sprite = (*overlay)->GetComponent<SpriteView>();
        EXPECT_EQ(sprite->sortingLayerID, 0);
        EXPECT_EQ(sprite->sortingOrder, 1);
    }
    f.t().Frames(2);
    EXPECT_EQ(SpriteOf(s.m_armor), "fullarmor_walk");
}

TEST_F(VariantsTest, TheHeavyHelmetTakesStrikesOnTopOneByOneAndDiesAtOnceBelow) {
    auto& s = Climbing<SoldierHeavyHelmet>(SoldierKind::HeavyHelmet, {0.5f, 0});
    s.Stop();  // holds still, so the points below stay on the helmet and the body
    f.t().PhysicsSteps(1);
    EXPECT_EQ(s.Hp(), 4);
    const Vec2 above{0.5f, 0.8f};
    struct Stage {
        int hp;
        const char* sprite;
        const char* piece;
    };
    // Hit points go 4, 3, 2 in this loop, with a new helmet sprite and one new piece at each
    // strike.
    for (const Stage& st : {Stage{3, "heavyhelmet1", "heavyhelmetpiece1(Clone)"},
                            Stage{2, "heavyhelmet2", "heavyhelmetpiece2(Clone)"}}) {
        f.Touch(s, ThrownKind::Ball, above);
        EXPECT_EQ(s.Hp(), st.hp);
        EXPECT_EQ(SpriteOf(s.m_helmet), st.sprite);
        EXPECT_EQ(f.Count(st.piece), 1);
    }
    // The bomb also takes a single point here, from 2 to 1, and knocks off what is left of the
    // helmet. With the helmet gone, the next ball on the same spot kills.
    f.Touch(s, ThrownKind::Bomb, above);  // no name is spared here
    EXPECT_EQ(s.Hp(), 1);
    EXPECT_FALSE(s.m_helmet->active());
    EXPECT_EQ(f.Count("heavyhelmetpiece3(Clone)") + f.Count("heavyhelmetpiece4(Clone)"), 2);
    EXPECT_EQ(f.Sound("armorcrash"), 3);
    EXPECT_EQ(f.Gems(), 0);
    f.Touch(s, ThrownKind::Ball, above);
    EXPECT_EQ(s.Hp(), 0);
    EXPECT_EQ(f.Gems(), 1);

    auto& low = Climbing<SoldierHeavyHelmet>(SoldierKind::HeavyHelmet, {-1, 0});
    low.Stop();
    f.t().PhysicsSteps(1);
    // The first soldier's crashes are already counted, so the blow below is compared with this
    // number and not with zero.
    const int sounds = f.Sound("armorcrash");
    f.Touch(low, ThrownKind::Ball, {-0.4f, -0.15f});
    EXPECT_EQ(low.Hp(), 0);
    EXPECT_EQ(f.Gems(), 1);  // no gem for a blow under the helmet
    EXPECT_EQ(f.Sound("armorcrash"), sounds);
    // The side of the fall is not fixed by the test, so the helmet's expected clip is derived from
    // the body's direction: 1 is left, anything else right.
    const int d = low.BodyAnimator()->GetInteger("FallDirection");
    EXPECT_EQ(low.BodyAnimator()->speed, 1);
    EXPECT_EQ(AnimatorOf(low.m_helmet).GetCurrentStateName(),
              d == 1 ? "Helmet_fallleft" : "Helmet_fallright");
    EXPECT_EQ(AnimatorOf(low.m_helmet).speed, 1);
}

TEST_F(VariantsTest, TheHeavyHelmetIgnoresHitsWhileItCannotBeAttacked) {
    auto& s = dynamic_cast<SoldierHeavyHelmet&>(f.Spawn(SoldierKind::HeavyHelmet, 0));
    f.t().Frames(3);
    ASSERT_FALSE(s.CanBeAttacked());
    s.OnHit(1);
    // A hit of 4 would use up all 4 hit points if it counted. FallDirection still at 0 shows that
    // no fall was started either.
    s.OnHit(4);
    EXPECT_EQ(s.Hp(), 4);
    EXPECT_EQ(s.BodyAnimator()->GetInteger("FallDirection"), 0);
}

TEST_F(VariantsTest, AFrozenArmouredSoldierThatSurvivesResumesTheArmourWithTheBody) {
    Node* root = kToughArmored.Spawn({0, -5, 0});
    auto& s = *root->FindInChildren<ToughArmored>();
    ASSERT_TRUE(f.RunUntil([&] { return s.Action() == SoldierAction::Climb; }, 2));
    for (int i = 0; i < 3; ++i)
        f.Touch(s, ThrownKind::SnowBall);
    EXPECT_EQ(s.Hp(), 2);
    EXPECT_FLOAT_EQ(s.BodyAnimator()->speed, 0.01f);
    // The armour has its own animator, so it must be slowed with the body and brought back to
    // speed 1 with it after the thaw.
    EXPECT_FLOAT_EQ(AnimatorOf(s.m_armor).speed, 0.01f);
    f.t().Seconds(7.1f);
    EXPECT_EQ(s.Frozen(), Soldier::FrozenStatus::None);
    EXPECT_EQ(s.BodyAnimator()->speed, 1);
    EXPECT_EQ(AnimatorOf(s.m_armor).speed, 1);
    EXPECT_EQ(s.m_armor->GetComponent<SpriteView>()->materialColor().b, 1);
}

TEST_F(VariantsTest, LeapsAwayFromTheEdgesAndEitherWayBetween) {
    struct Case {
        float x;
        int dir;
    };
    for (const Case& c : {Case{-1.5f, 1}, Case{-1.99f, 1}, Case{1.5f, -1}, Case{1.99f, -1}}) {
        auto& s = Climbing<SoldierLeap>(SoldierKind::Leap, {c.x, 0});
        // Between the edges the direction is random, so one leap would prove little: an even
        // choice would pass 20 times running about once in a million.
        for (int i = 0; i < 20; ++i) {
            s.Leap();
            EXPECT_EQ(s.LeapDirection(), c.dir) << c.x;
            // Back to the starting x, so that each repeat chooses its direction from the same
            // place.
            SoldierFixture::RootOf(s).transform.SetPosition({c.x, 0, 0});
        }
        Destroy(&SoldierFixture::RootOf(s));
    }
    auto& s = Climbing<SoldierLeap>(SoldierKind::Leap, {0.5f, 0});
    int right = 0;
    const int n = 600;
    for (int i = 0; i < n; ++i) {
        s.Leap();
        right += s.LeapDirection() == 1;
    }
    // An even choice gives about 300 of 600 with a standard deviation near 12, so 45 leaves room
    // for chance yet catches a clear bias.
    EXPECT_NEAR(right, n / 2, 45);
}

TEST_F(VariantsTest, ALeapComesAtTheFourthRestAtTheEarliestOneTimeInThree) {
    auto& s = Climbing<SoldierLeap>(SoldierKind::Leap);
    Animator& animator = *s.BodyAnimator();
    int atFourth = 0;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        int rests = 0;
        // Rest is what sets "Leap", so the number of calls made here is the number of rests before
        // a leap.
        while (!animator.GetBool("Leap")) {
            s.Rest();
            ++rests;
        }
        EXPECT_GE(rests, 4);
        atFourth += rests == 4;
        s.Leap();  // clears "Leap" and the count
        EXPECT_EQ(s.ClimbCount(), 0);
    }
    // One in three of 300 is 100, with a standard deviation of about 8; 25 is roughly three of
    // those.
    EXPECT_NEAR(atFourth, n / 3, 25);
}

TEST_F(VariantsTest, TheLeapClipLeapsOneUnitInHalfASecondThenClimbs) {
    auto& s = Climbing<SoldierLeap>(SoldierKind::Leap, {-1.5f, 0});
    Animator& animator = *s.BodyAnimator();
    ASSERT_TRUE(f.RunUntil([&] { return s.Action() == SoldierAction::Rest; }, 2));
    // Set by hand, so the test need not wait for the random choice made at a rest.
    animator.SetBool("Leap", true);
    ASSERT_TRUE(f.RunUntil([&] { return s.Action() == SoldierAction::Leap; }, 0.2f));
    EXPECT_TRUE(animator.IsInState("Leap"));
    EXPECT_FALSE(animator.GetBool("Leap"));
    // Starting at -1.5, near the left edge, makes the direction certain: one unit to the right
    // ends at -0.5.
    EXPECT_EQ(s.LeapDirection(), 1);
    const float y = SoldierFixture::Y(s);
    // Slightly more than the half second of the leap, so the move has ended when x is read. The
    // height must not have changed.
    f.t().Seconds(0.52f);
    EXPECT_NEAR(SoldierFixture::RootOf(s).transform.position().x, -0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(SoldierFixture::Y(s), y);
    ASSERT_TRUE(f.RunUntil([&] { return s.Action() == SoldierAction::Climb; }, 0.3f));
    EXPECT_TRUE(animator.IsInState("LeapClimb"));

    // Nothing leaps once the soldier falls.
    s.Fall();
    s.Leap();
    EXPECT_EQ(s.Action(), SoldierAction::Fall);
}
