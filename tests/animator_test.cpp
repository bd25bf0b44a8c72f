/*
 * Checks how an Animator steps its controller's states, fires clip events and poses nodes. Each
 * test builds clips and a controller in code, puts them on a node and advances a fixed number of
 * frames, 60 to the second unless a step length is given. Events call methods of a Climber by
 * name, which append to one global list; the tests then compare that list, the current state or
 * the sprite and transform with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/motion/AnimationClip.h"
#include "platform/motion/Animator.h"
#include "platform/motion/AnimatorController.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"
#include "tests/support/ExpectedErrors.h"
#include "tests/support/TestEngine.h"

namespace {
using Param = AnimatorController::ParameterType;

struct Call {
    std::string sName;
    int iFrame;
};
// Shared by the whole file, because the clips call methods on components they find by name and
// cannot be given a place to record. SetUp empties it, and tests that run several rounds clear it
// themselves where they compare again.
std::vector<Call> g_calls;

// Stands in for an enemy: operations the clips call by name, recorded with their frame.
class Climber : public Behaviour {
    CK_BEHAVIOUR(Climber, Behaviour)
public:
    void A() { Record("A"); }
    void B() { Record("B"); }
    void C() { Record("C"); }
    virtual void Climb() { Record("Climber.Climb"); }

protected:
    static void Record(const char* s) { g_calls.push_back({s, Time::frame}); }
};
// Makes the methods callable by the names used in clip events. Climb is listed here for the base
// class only; since it is virtual, a call through this entry still ends in the override of a
// subclass.
CK_METHODS(Climber, CK_METHOD(Climber, A), CK_METHOD(Climber, B), CK_METHOD(Climber, C),
           CK_METHOD(Climber, Climb))

// Lists nothing by name of its own: the clip's "Climb" must still reach this override.
class ArmouredClimber : public Climber {
public:
    void Climb() override { Record("ArmouredClimber.Climb"); }
};

// Joins the recorded names in call order, so one string comparison checks order, count and absence
// of extra calls together.
std::string Sequence() {
    std::string s;
    for (const Call& c : g_calls)
        s += c.sName;
    return s;
}

// The state has no transitions, so the animator enters it at the start and stays there, and clip
// time can be studied alone.
std::shared_ptr<AnimatorController> OneState(std::shared_ptr<const AnimationClip> clip) {
    auto c = std::make_shared<AnimatorController>("test");
    c->AddState("only", std::move(clip));
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }

    // B is the component that receives the events. The node's name matters too: the error checks
    // look for 'body' in the log.
    template <class B = Climber>
    Animator* Make(std::shared_ptr<const AnimatorController> controller) {
        Node* go = Node::Create("body");
        go->AddComponent<SpriteView>();
        go->AddComponent<B>();
        return go->AddComponent<Animator>(std::move(controller));
    }

    TestEngine t;
};

// Event times lie off every frame boundary of the speeds below, so the frame each one fires
// in is exact: the first frame whose end takes the clip's time past it.
TEST_F(AnimatorTest, ClipEventsFireOnceAtTheirTimesAtEverySpeed) {
    const float times[] = {0.1037f, 0.2571f, 0.5093f};
    auto clip = std::make_shared<AnimationClip>("strokes", 1.f);
    // Added out of order on purpose: the events must fire by time, not in the order they were
    // added.
    clip->AddEvent(times[2], "C").AddEvent(times[0], "A").AddEvent(times[1], "B");
    for (float speed : {1.f, 0.3f, 0.01f}) {
        SCOPED_TRACE(speed);
        g_calls.clear();
        Animator* a = Make(OneState(clip));
        a->speed = speed;
        const int start = Time::frame;
        const float perFrame = speed * TestEngine::kFrame;
        // Enough frames for 1.2 s of clip time, which is past the end of the 1 s clip: 72 at full
        // speed, about 7200 at a hundredth.
        t.Frames(static_cast<int>(std::ceil(1.2f / perFrame)));
        ASSERT_EQ(Sequence(), "ABC");
        // The first frame after start ends at one perFrame, hence the + 1. At full speed 0.1037 s
        // is 6.2 frames, so A fires in frame 7; at 0.3 it is 20.7 frames, so frame 21.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(g_calls[i].iFrame - start, static_cast<int>(times[i] / perFrame) + 1);
        // A clip that does not loop stops at 1, even though the frames ran on past its end.
        EXPECT_FLOAT_EQ(a->GetCurrentStateNormalizedTime(), 1);
        // Removes this round's animator, so only the next one is stepped and recorded.
        Destroy(&a->node());
    }
}

TEST_F(AnimatorTest, SpeedZeroStandsStillUntilReleased) {
    auto clip = std::make_shared<AnimationClip>("rise", 1.f);
    clip->AddEvent(0, "A").AddEvent(0.5f, "B");
    Animator* a = Make(OneState(clip));
    a->speed = 0;
    // Two seconds pass without moving the clip. Even the event at time 0 waits, because events
    // fire when a step carries the clip over them, not when the state is entered.
    t.Frames(120);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FLOAT_EQ(a->GetCurrentStateNormalizedTime(), 0);
    a->speed = 1;
    // The first real step starts at 0 and so fires A. The 30 frames after it bring the clip to
    // 31/60 = 0.517 s, just past B.
    t.Frames(1);
    EXPECT_EQ(Sequence(), "A");
    t.Frames(30);
    EXPECT_EQ(Sequence(), "AB");
}

TEST_F(AnimatorTest, LongStepsAndLoopsFireEveryEventOfEveryPass) {
    auto clip = std::make_shared<AnimationClip>("walk", 0.25f, true);
    clip->AddEvent(0.05f, "A").AddEvent(0.2f, "B");
    Animator* a = Make(OneState(clip));
    t.Frames(3, 0.3f);  // 0.9 s: more than a whole pass in every step
    // Passes begin at 0, 0.25, 0.5 and 0.75. A falls at 0.05, 0.3, 0.55 and 0.8, B at 0.2, 0.45
    // and 0.7; the next B, at 0.95, is beyond the 0.9 s played.
    EXPECT_EQ(Sequence(), "ABABABA");
    // For a looping clip the value keeps counting passes instead of wrapping: 0.9 / 0.25 = 3.6.
    EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 3.6f, 1e-4);
    // The clip's end is part of its pass: an event there fires once per pass, not twice.
    Destroy(&a->node());
    g_calls.clear();
    auto edge = std::make_shared<AnimationClip>("edge", 0.5f, true);
    edge->AddEvent(0, "A").AddEvent(0.5f, "B");
    Make(OneState(edge));
    t.Frames(5, 0.25f);  // 1.25 s
    // A at 0, then at 0.5 and again at 1.0 the B that closes one pass followed by the A that opens
    // the next. At a seam the end event comes first.
    EXPECT_EQ(Sequence(), "ABABA");
}

TEST_F(AnimatorTest, EventReachesSubclassOverrideAndUnknownNamesAreLogged) {
    const ExpectedErrors expected({"Call Fly has no receiver"});
    auto clip = std::make_shared<AnimationClip>("climb", 0.5f);
    // Both times are within the 20 frames (0.33 s), so the event with no receiver is reached after
    // the valid one; it leaves an error in the log and no call.
    clip->AddEvent(0.1f, "Climb").AddEvent(0.2f, "Fly");
    Make<ArmouredClimber>(OneState(clip));
    t.Frames(20);
    EXPECT_EQ(Sequence(), "ArmouredClimber.Climb");
    EXPECT_TRUE(Log::Contains("Call Fly has no receiver on 'body'"));
}

TEST_F(AnimatorTest, BoolAndTriggerTransitionsAreTakenOnTheNextStep) {
    auto c = std::make_shared<AnimatorController>("soldier");
    c->AddParameter("Jump", Param::Bool).AddParameter("Hit", Param::Trigger);
    c->AddState("climb", std::make_shared<AnimationClip>("climb", 0.5f, true));
    auto jump = std::make_shared<AnimationClip>("jump", 1.f);
    jump->AddEvent(0, "A");
    c->AddState("jump", jump);
    c->AddState("hurt", std::make_shared<AnimationClip>("hurt", 0.2f));
    c->AddTransition("climb", "jump").If("Jump");
    c->AddTransition("climb", "hurt").If("Hit");
    c->AddTransition("hurt", "climb").OnClipEnd();
    Animator* a = Make(c);
    // Three passes of the looping climb clip: with neither parameter set, the animator must not
    // leave the state.
    t.Frames(90);
    EXPECT_TRUE(a->IsInState("climb"));

    a->SetTrigger("Hit");
    t.Frames(1);
    EXPECT_TRUE(a->IsInState("hurt"));
    // The hurt clip lasts 0.2 s, which is 12 frames; the thirteenth leaves room for the step that
    // takes the way back.
    t.Frames(13);  // the hurt clip has ended: back to climbing, the trigger used up
    EXPECT_EQ(a->GetCurrentStateName(), "climb");
    // A trigger that stayed set would send the soldier back to hurt during these frames.
    t.Frames(30);
    EXPECT_TRUE(a->IsInState("climb"));

    a->SetBool("Jump", true);
    EXPECT_TRUE(a->GetBool("Jump"));
    // One frame both takes the transition and steps the new state, so the event at the very start
    // of the jump clip fires in it.
    t.Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "jump");
    EXPECT_EQ(Sequence(), "A");  // the new state's first step has run
}

TEST_F(AnimatorTest, IntChoosesTheStateAtTheClipsEnd) {
    for (int dir : {1, 2}) {
        SCOPED_TRACE(dir);
        auto c = std::make_shared<AnimatorController>("soldier");
        c->AddParameter("Direction", Param::Int);
        c->AddState("appear", std::make_shared<AnimationClip>("appear", 0.5f));
        c->AddState("climbleft", std::make_shared<AnimationClip>("left", 1.f, true));
        c->AddState("climbright", std::make_shared<AnimationClip>("right", 1.f, true));
        // Both conditions must hold: the clip has ended and the number matches. The two ways out
        // differ only in the number, so Direction alone picks the side.
        c->AddTransition("appear", "climbleft").Equals("Direction", 1).OnClipEnd();
        c->AddTransition("appear", "climbright").Equals("Direction", 2).OnClipEnd();
        Animator* a = Make(c);
        // 0.75 s, well past the 0.5 s clip. The state waits at its end as long as Direction
        // matches neither transition.
        t.Frames(45);
        EXPECT_TRUE(a->IsInState("appear"));  // ended, but no direction yet
        EXPECT_FLOAT_EQ(a->GetCurrentStateNormalizedTime(), 1);
        a->SetInteger("Direction", dir);
        EXPECT_EQ(a->GetInteger("Direction"), dir);
        // The clip ended long before the direction was set, yet one frame is enough: the end
        // condition remains met while the state waits.
        t.Frames(1);
        EXPECT_EQ(a->GetCurrentStateName(), dir == 1 ? "climbleft" : "climbright");
        Destroy(&a->node());
    }
}

TEST_F(AnimatorTest, PlayRestartsTheNamedStateAndShowsItsFirstPose) {
    const ExpectedErrors expected({"no state Armor_fly to play"});
    auto c = std::make_shared<AnimatorController>("armor");
    auto left = std::make_shared<AnimationClip>("left", 0.6f, true);
    left->SpriteKey(0, "soldier_climb1");
    auto right = std::make_shared<AnimationClip>("right", 0.6f, true);
    right->SpriteKey(0, "soldier_climb2").AddEvent(0, "B");
    c->AddState("Armor_climbleft", left);
    c->AddState("Armor_climbright", right);
    Animator* a = Make(c);
    auto* sr = a->GetComponent<SpriteView>();
    t.Frames(20);
    EXPECT_EQ(sr->sprite(), Resources::LoadSprite("soldier_climb1"));

    // Play acts at once: the state, the first sprite and the time 0 are checked before another
    // frame runs.
    a->Play("Armor_climbright");
    EXPECT_TRUE(a->IsInState("Armor_climbright"));
    EXPECT_EQ(sr->sprite(), Resources::LoadSprite("soldier_climb2"));
    EXPECT_FLOAT_EQ(a->GetCurrentStateNormalizedTime(), 0);
    t.Frames(10);
    a->Play("Armor_climbright");  // playing it again starts it over
    EXPECT_FLOAT_EQ(a->GetCurrentStateNormalizedTime(), 0);
    t.Frames(1);
    // One B for each start: the first from the 10 frames after the first Play, the second from the
    // single frame after the restart. The 0.6 s clip never gets far enough to loop.
    EXPECT_EQ(Sequence(), "BB");

    // An unknown state is reported and the current one goes on undisturbed.
    a->Play("Armor_fly");
    EXPECT_TRUE(a->IsInState("Armor_climbright"));
    EXPECT_TRUE(Log::Contains("no state Armor_fly"));
}

TEST_F(AnimatorTest, KeysPoseTheNamedChildLinearlyAndSpritesStep) {
    auto clip = std::make_shared<AnimationClip>("die", 1.f);
    // Keys that name "body" pose that child of the animator's node; the scale keys name none and
    // act on the node itself.
    clip->PositionKey(0, {0, 0, 0}, "body")
        .PositionKey(1, {2, -1, 0}, "body")
        .RotationKey(0, 0, "body")
        .RotationKey(1, 90, "body")
        .AlphaKey(0, 1, "body")
        .AlphaKey(1, 0, "body")
        .ScaleKey(0.5f, {1, 1, 1})
        .ScaleKey(1, {3, 3, 3})
        .SpriteKey(0, "soldier_climb1", "body")
        .SpriteKey(0.5f, "soldier_climb2", "body");
    Node* root = Node::Create("Sorcerer");
    Node* body = Node::Create("body", &root->transform);
    auto* sr = body->AddComponent<SpriteView>();
    // Set before the animator exists, to show that an alpha key changes only the alpha and leaves
    // the other channels alone.
    sr->SetColor({1, 0.5f, 0.5f, 1});
    Animator* a = root->AddComponent<Animator>(OneState(clip));
    // A quarter of the way between the keys at 0 and 1: x is 2 x 0.25, y is -1 x 0.25, the angle
    // 90 x 0.25 = 22.5 and alpha 1 - 0.25.
    t.Frames(15);  // 0.25 s
    EXPECT_NEAR(body->transform.localPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(body->transform.localPosition().y, -0.25f, 1e-4);
    EXPECT_NEAR(body->transform.localEulerAngles().z, 22.5f, 1e-3);
    EXPECT_NEAR(sr->color().a, 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(sr->color().g, 0.5f);                // the tint stays
    EXPECT_FLOAT_EQ(root->transform.localScale().x, 1);  // before its first key
    EXPECT_EQ(sr->sprite(), Resources::LoadSprite("soldier_climb1"));
    t.Frames(30);  // 0.75 s
    // Sprites switch at their key and are not blended. The scale is halfway between its keys at
    // 0.5 and 1, so it is 2, midway from 1 to 3.
    EXPECT_EQ(sr->sprite(), Resources::LoadSprite("soldier_climb2"));
    EXPECT_NEAR(root->transform.localScale().x, 2, 1e-4);
    t.Frames(30);  // past the end: the last keys hold
    EXPECT_NEAR(body->transform.localPosition().x, 2, 1e-4);
    EXPECT_NEAR(sr->color().a, 0, 1e-4);
    EXPECT_EQ(a->GetCurrentStateName(), "only");
}

TEST_F(AnimatorTest, BadNamesAreLoggedAndChangeNothing) {
    const ExpectedErrors expected({"Animator controller fog:", "Animator on 'body':"});
    auto c = std::make_shared<AnimatorController>("fog");
    c->AddParameter("bDisappear", Param::Bool);
    c->AddState("idle", std::make_shared<AnimationClip>("idle", 1.f, true));
    c->AddState("gone", std::make_shared<AnimationClip>("gone", 1.f));
    // The condition is reported while the controller is being built, before any animator uses it.
    c->AddTransition("idle", "gone").If("bDisapear");  // misspelt: never taken
    EXPECT_TRUE(Log::Contains("'bDisapear', which is not a parameter"));
    // Has no condition, so it would be taken straight away if a missing target were not refused;
    // the idle check at the end covers this one as well.
    c->AddTransition("idle", "nowhere");
    EXPECT_TRUE(Log::Contains("no state nowhere"));
    Animator* a = Make(c);
    // The parameter exists but is a bool, so this is reported as a wrong type, unlike the unknown
    // name below.
    a->SetInteger("bDisappear", 1);
    EXPECT_TRUE(Log::Contains("parameter bDisappear is not an int"));
    a->SetBool("Jump", true);
    EXPECT_TRUE(Log::Contains("no parameter Jump"));
    EXPECT_FALSE(a->GetBool("Jump"));
    // The correctly spelt parameter is now true and the animator still stays in idle, since the
    // only transition to gone asks for the misspelt one.
    a->SetBool("bDisappear", true);
    t.Frames(10);
    EXPECT_TRUE(a->IsInState("idle"));
}

}  // namespace
