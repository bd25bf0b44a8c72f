/*
 * Checks what behaviours may rely on from the engine: the order of their hooks, deferred
 * destruction, sequences, calls by name, scaled time, scenes, templates and type lookups, with
 * random numbers and transforms at the end. Most tests share a fixture holding a fresh engine:
 * they build nodes, advance frames or physics steps by hand, and compare the names that hooks
 * append to one global list. That list outlives a test, so the fixture empties it first, and many
 * tests empty it again just before the stretch they measure. Frame lengths are chosen against a
 * physics step of 0.02 s. Tests of misuse and of error lines make engines of their own.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/TypeMatch.h"
#include "tests/support/ExpectedErrors.h"
#include "tests/support/TestEngine.h"

namespace {
// Shared by the helper classes, which the engine calls with no way to hand a test its results.
// Clear it before the part under test, or events from the setup are counted too.
std::vector<std::string> g_events;

// Records every hook it receives as "name:hook".
class Recorder : public Behaviour {
    CK_BEHAVIOUR(Recorder, Behaviour)
public:
    std::string sId;
    explicit Recorder(std::string id = "r") : sId(std::move(id)) {}
    void Ping() { g_events.push_back(sId + ":Ping"); }
    // Virtual, so that a call made by name through Recorder's list can end in a subclass's
    // version.
    virtual void Shout() { g_events.push_back(sId + ":Shout"); }

protected:
    void OnCreate() override { g_events.push_back(sId + ":OnCreate"); }
    void OnActivate() override { g_events.push_back(sId + ":OnActivate"); }
    void Start() override { g_events.push_back(sId + ":Start"); }
    void StepUpdate() override { g_events.push_back(sId + ":StepUpdate"); }
    void Update() override { g_events.push_back(sId + ":Update"); }
    void AfterUpdate() override { g_events.push_back(sId + ":AfterUpdate"); }
    void OnDeactivate() override { g_events.push_back(sId + ":OnDeactivate"); }
    void OnDestroy() override { g_events.push_back(sId + ":OnDestroy"); }
};
// The names that Call and CallLater can find. A method left out here is reported as unknown when
// asked for by name, even though it exists.
CK_METHODS(Recorder, CK_METHOD(Recorder, Ping), CK_METHOD(Recorder, Shout))

// Overrides an operation that only its base lists by name.
class LoudRecorder : public Recorder {
public:
    LoudRecorder() : Recorder("loud") {}
    // Writes a text that differs from the base's "loud:Shout", so a test can tell which of the two
    // bodies ran.
    void Shout() override { g_events.push_back("loud:LOUD"); }
};

int Count(const std::string& e) {
    int n = 0;
    for (auto& s : g_events)
        n += s == e;
    return n;
}
// Gives the place of the first match, or -1 when there is none, which compares as earlier than any
// recorded event.
int IndexOf(const std::string& e) {
    for (size_t i = 0; i < g_events.size(); ++i)
        if (g_events[i] == e)
            return static_cast<int>(i);
    return -1;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    TestEngine t;
};

TEST_F(EngineTest, NewObjectRunsHooksInLoopOrder) {
    Node* go = Node::Create("a");
    go->AddComponent<Recorder>();
    // Both hooks run inside AddComponent, before any frame. Start waits for the loop, and comes
    // ahead of the first StepUpdate.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:OnCreate", "r:OnActivate"}));
    g_events.clear();
    t.PhysicsSteps(1);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"r:Start", "r:StepUpdate", "r:Update", "r:AfterUpdate"}));
}

// The order follows creation, not the moment of waking: "a" sits on an object that is off while
// "b" starts, joins a step later, and must still run ahead of it in all three update hooks.
TEST_F(EngineTest, BehavioursRunInCreationOrderWhenTheyStartLate) {
    Node* first = Node::Create("first");
    first->SetActive(false);
    first->AddComponent<Recorder>("a");
    Node::Create("second")->AddComponent<Recorder>("b");
    t.PhysicsSteps(1);
    first->SetActive(true);  // starts a step after the one created after it
    g_events.clear();
    t.PhysicsSteps(1);
    for (const char* hook : {"StepUpdate", "Update", "AfterUpdate"})
        EXPECT_LT(IndexOf(std::string("a:") + hook), IndexOf(std::string("b:") + hook)) << hook;
}

// A behaviour that builds another object from its Update or StepUpdate.
class Spawner : public Behaviour {
public:
    // Chooses the hook that spawns: StepUpdate when set, Update otherwise. It is set after
    // AddComponent, which is early enough because neither hook runs before the next frame.
    bool bInFixed = false;
    bool bDone = false;
    void Spawn() {
        // Update comes round again with the next frame, and without this guard it would add a
        // second "s" whose events mix with the first one's.
        if (bDone)
            return;
        bDone = true;
        Node::Create("spawned")->AddComponent<Recorder>("s");
    }

protected:
    void StepUpdate() override {
        if (bInFixed)
            Spawn();
    }
    void Update() override {
        if (!bInFixed)
            Spawn();
    }
};

TEST_F(EngineTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstStep) {
    Node::Create("spawner")->AddComponent<Spawner>();
    t.Frames(1, 0.001f);  // no physics step in this frame
    // The newcomer is awake at once but takes no further part in the frame that made it: no Start
    // and no Update yet.
    EXPECT_EQ(g_events, (std::vector<std::string>{"s:OnCreate", "s:OnActivate"}));
    g_events.clear();
    t.PhysicsSteps(1);
    ASSERT_GE(g_events.size(), 2u);
    EXPECT_EQ(g_events[0], "s:Start");
    EXPECT_EQ(g_events[1], "s:StepUpdate");
}

TEST_F(EngineTest, ObjectCreatedDuringPhysicsStepStartsBeforeItsFirstUpdate) {
    Node::Create("spawner")->AddComponent<Spawner>()->bInFixed = true;
    t.PhysicsSteps(1);
    EXPECT_EQ(IndexOf("s:OnCreate"), 0);
    EXPECT_LT(IndexOf("s:Start"), IndexOf("s:Update"));
    // Start still has to fit in between, since the Update of this same frame already reaches the
    // new object.
    EXPECT_EQ(Count("s:StepUpdate"), 0);  // the step it was born in had already run
}

// Adding a component to an object that is off calls nothing, not even OnCreate. OnCreate then runs
// once in the component's life, at the first activation, while OnActivate and OnDeactivate come
// with each switch.
TEST_F(EngineTest, InactiveObjectWakesOnFirstActivationAndSkipsUpdates) {
    Node* go = Node::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    t.PhysicsSteps(3);
    EXPECT_TRUE(g_events.empty());
    go->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:OnCreate", "r:OnActivate"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Count("r:OnCreate"), 1);
    EXPECT_EQ(Count("r:OnDeactivate"), 1);
    EXPECT_EQ(Count("r:OnActivate"), 2);
}

TEST_F(EngineTest, ChildOfInactiveParentGetsNothing) {
    Node* parent = Node::Create("p");
    Node* child = Node::Create("c", &parent->transform);
    child->AddComponent<Recorder>();
    g_events.clear();
    parent->SetActive(false);
    // active() is the object's own switch and stays as it was set; activeInTree() also needs the
    // parents to be on. Here the parent alone is off, and the child still gets its OnDeactivate.
    EXPECT_FALSE(child->activeInTree());
    EXPECT_TRUE(child->active());
    t.PhysicsSteps(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:OnDeactivate"}));
}

TEST_F(EngineTest, ActiveInTreeFollowsEveryParentAndNewParents) {
    Node* root = Node::Create("root");
    Node* mid = Node::Create("mid", &root->transform);
    Node* leaf = Node::Create("leaf", &mid->transform);
    Node* hidden = Node::Create("hidden");
    hidden->SetActive(false);
    leaf->AddComponent<Recorder>();
    t.PhysicsSteps(1);

    // Switching root off and on again must not carry leaf along, because mid, in between, was
    // switched off by itself.
    mid->SetActive(false);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(leaf->activeInTree());  // mid is still off
    mid->SetActive(true);
    EXPECT_TRUE(leaf->activeInTree());

    // Moved under an inactive object and back, with its own subtree.
    mid->transform.SetParent(&hidden->transform);
    EXPECT_FALSE(mid->activeInTree());
    EXPECT_FALSE(leaf->activeInTree());
    g_events.clear();
    t.PhysicsSteps(1);
    EXPECT_EQ(Count("r:Update"), 0);
    // Back at the top level with no inactive parent above it, mid is on again without a SetActive
    // call, and leaf's updates resume.
    mid->transform.SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInTree());
    t.PhysicsSteps(1);
    EXPECT_EQ(Count("r:Update"), 1);

    // A child that is off itself stays off when its parent comes on.
    leaf->SetActive(false);
    hidden->SetActive(true);
    mid->transform.SetParent(&hidden->transform);
    EXPECT_TRUE(mid->activeInTree());
    EXPECT_FALSE(leaf->activeInTree());
}

// Destroys itself during its own OnCreate, as a duplicate scene manager would.
class SelfRemover : public Behaviour {
protected:
    void OnCreate() override {
        g_events.push_back("dup:OnCreate");
        // Only marks the component, which is still inside its own OnCreate, called from
        // AddComponent. The mark is there before the loop gets to Start, so Start and Update are
        // skipped.
        Destroy(this);
    }
    void Start() override { g_events.push_back("dup:Start"); }
    void Update() override { g_events.push_back("dup:Update"); }
};

TEST_F(EngineTest, ComponentDestroyedInOnCreateNeverStarts) {
    Node* go = Node::Create("a");
    go->AddComponent<SelfRemover>();
    go->AddComponent<Recorder>();
    t.PhysicsSteps(2);
    EXPECT_EQ(Count("dup:OnCreate"), 1);
    EXPECT_EQ(Count("dup:Start"), 0);
    EXPECT_EQ(Count("dup:Update"), 0);
    EXPECT_EQ(go->GetComponent<SelfRemover>(), nullptr);  // only the component went
    EXPECT_NE(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(EngineTest, DestructionIsDeferredAndRunsOnDestroyOnceOnTheTree) {
    Node* parent = Node::Create("p");
    parent->AddComponent<Recorder>("p");
    Node* child = Node::Create("c", &parent->transform);
    child->AddComponent<Recorder>("c");
    // Handles rather than plain pointers: they turn false once the target is gone, so they can
    // still be asked after the objects are destroyed.
    Ref<Node> hp = parent, hc = child;
    t.PhysicsSteps(1);
    g_events.clear();
    Destroy(parent);
    // A second request for an object already marked must not lead to a second OnDestroy. The child
    // is never named here; it goes with its parent.
    Destroy(parent);
    EXPECT_TRUE(hp);  // still reachable until the end of the step or frame
    EXPECT_TRUE(parent->IsDestroying());
    t.Frames(1, 0.001f);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_EQ(Count("p:OnDestroy"), 1);
    EXPECT_EQ(Count("c:OnDestroy"), 1);
    EXPECT_EQ(Count("p:Update"), 0);  // marked objects get no more updates
}

// The delay counts scaled time. Two real seconds at scale 0 add nothing; then 0.45 s is short of
// the 0.5 s delay, and 0.45 + 0.1 = 0.55 s is past it.
TEST_F(EngineTest, DelayedDestroyUsesScaledTime) {
    Node* go = Node::Create("a");
    Ref<Node> h = go;
    Destroy(go, 0.5f);
    Time::scale = 0;
    t.Seconds(2);
    EXPECT_TRUE(h);
    Time::scale = 1;
    t.Seconds(0.45f);
    EXPECT_TRUE(h);
    t.Seconds(0.1f);
    EXPECT_FALSE(h);
}

class Waiter : public Behaviour {
public:
    std::vector<std::string> log;
    // Runs one kind of wait between "begin" and "end", so the last log entry tells whether the
    // sequence is still waiting or has resumed. Numbers without a case of their own, such as 9,
    // take the nested sequence.
    Sequence Run(int kind) {
        log.push_back("begin");
        switch (kind) {
            case 0:
                co_await NextFrame();
                break;
            case 1:
                co_await WaitSeconds(1.f);
                break;
            case 2:
                co_await WaitRealSeconds(1.f);
                break;
            case 3:
                // The condition captures this and reads bFlag when it is asked, so a test can
                // release the wait later by setting the flag. The WaitWhile case negates it, so
                // the same flag frees both.
                co_await WaitUntil([this] { return bFlag; });
                break;
            case 4:
                co_await WaitWhile([this] { return !bFlag; });
                break;
            case 5:
                co_await NextStep();
                break;
            default:
                co_await Nested();
                break;
        }
        log.push_back("end");
    }
    Sequence Nested() {
        log.push_back("nested");
        co_await NextFrame();
        log.push_back("nested-end");
    }
    bool bFlag = false;
};

TEST_F(EngineTest, RunSequenceRunsToTheFirstWaitAtOnce) {
    auto* w = Node::Create("w")->AddComponent<Waiter>();
    w->RunSequence(w->Run(0));
    // "begin" is there before any frame has run: RunSequence itself carries the body to its first
    // wait.
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
    t.Frames(1);
    EXPECT_EQ(w->log.back(), "end");
}

TEST_F(EngineTest, NestedSequenceRunsAtOnceAndResumesItsParent) {
    auto* w = Node::Create("w")->AddComponent<Waiter>();
    w->RunSequence(w->Run(9));
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "nested"}));
    // One frame finishes both. The inner sequence ends its wait and the outer one goes on in the
    // same frame, not one frame later.
    t.Frames(1);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "nested", "nested-end", "end"}));
}

TEST_F(EngineTest, TimedWaitsFollowTheirClocks) {
    auto* scaled = Node::Create("a")->AddComponent<Waiter>();
    auto* real = Node::Create("b")->AddComponent<Waiter>();
    scaled->RunSequence(scaled->Run(1));
    real->RunSequence(real->Run(2));
    Time::scale = 0;
    // 1.1 s of real time ends the one-second real wait, while the scaled clock has not moved. With
    // the scale back at 1 the scaled wait sees 0.9 s, then 0.9 + 0.15 = 1.05 s, and ends.
    t.Seconds(1.1f);
    EXPECT_EQ(scaled->log.back(), "begin");  // scaled time stands still
    EXPECT_EQ(real->log.back(), "end");      // real time goes on
    Time::scale = 1;
    t.Seconds(0.9f);
    EXPECT_EQ(scaled->log.back(), "begin");
    t.Seconds(0.15f);
    EXPECT_EQ(scaled->log.back(), "end");
}

TEST_F(EngineTest, ConditionWaitsAndNextStep) {
    auto* until = Node::Create("a")->AddComponent<Waiter>();
    auto* whilst = Node::Create("b")->AddComponent<Waiter>();
    auto* fixed = Node::Create("c")->AddComponent<Waiter>();
    until->RunSequence(until->Run(3));
    whilst->RunSequence(whilst->Run(4));
    fixed->RunSequence(fixed->Run(5));
    // Three frames of 0.001 s add up to 0.003 s, well short of a 0.02 s step, so frames alone must
    // not resume NextStep.
    t.Frames(3, 0.001f);
    EXPECT_EQ(until->log.back(), "begin");
    EXPECT_EQ(whilst->log.back(), "begin");
    EXPECT_EQ(fixed->log.back(), "begin");  // no physics step yet
    until->bFlag = whilst->bFlag = true;
    t.PhysicsSteps(1);
    EXPECT_EQ(until->log.back(), "end");
    EXPECT_EQ(whilst->log.back(), "end");
    EXPECT_EQ(fixed->log.back(), "end");
}

TEST_F(EngineTest, SequenceStopsWhenItsObjectIsDeactivatedOrDestroyed) {
    auto* a = Node::Create("a")->AddComponent<Waiter>();
    auto* b = Node::Create("b")->AddComponent<Waiter>();
    auto* c = Node::Create("c")->AddComponent<Waiter>();
    a->RunSequence(a->Run(0));
    b->RunSequence(b->Run(0));
    c->RunSequence(c->Run(0));
    // Three ways to end a sequence: switching its object off, destroying the object, and asking
    // the component. All three were waiting for the next frame, so a sequence that survived would
    // log "end" in the frames below.
    a->node().SetActive(false);
    Destroy(&b->node());
    c->StopSequences();
    t.Frames(2);
    EXPECT_EQ(a->log.back(), "begin");
    EXPECT_EQ(c->log.back(), "begin");
    a->node().SetActive(true);
    t.Frames(2);
    EXPECT_EQ(a->log.back(), "begin");  // a stopped sequence does not come back
    // The count covers b as well, whose log went with its object and can no longer be read.
    EXPECT_EQ(t.engine().Sequences().Count(), 0u);
}

// Three seconds at scale 0 bring the calls no closer; 0.6 s at scale 1 passes their 0.5 s delay.
// LoudRecorder lists no methods itself: the name is found in Recorder's list, and the virtual call
// then reaches the override.
TEST_F(EngineTest, CallLaterByNameRunsOnScaledTimeAndReachesOverrides) {
    auto* r = Node::Create("a")->AddComponent<Recorder>();
    auto* loud = Node::Create("b")->AddComponent<LoudRecorder>();
    t.Frames(1);
    g_events.clear();
    r->CallLater("Ping", 0.5f);
    loud->CallLater("Shout", 0.5f);
    Time::scale = 0;
    t.Seconds(3);
    EXPECT_EQ(Count("r:Ping"), 0);
    Time::scale = 1;
    t.Seconds(0.6f);
    EXPECT_EQ(Count("r:Ping"), 1);
    EXPECT_EQ(Count("loud:LOUD"), 1);
    EXPECT_EQ(Count("loud:Shout"), 0);
}

TEST_F(EngineTest, CancelCallLaterAndUnknownNames) {
    const ExpectedErrors expected({"NoSuchOperation", "AlsoMissing"});
    auto* r = Node::Create("a")->AddComponent<Recorder>();
    r->CallLater("Ping", 0.1f);
    EXPECT_TRUE(r->IsCallPending("Ping"));
    r->CancelCallLater("Ping");
    EXPECT_FALSE(r->IsCallPending("Ping"));
    t.Seconds(0.5f);
    EXPECT_EQ(Count("r:Ping"), 0);

    // The name is looked up when the call is asked for, not when it falls due: the error is in the
    // log with no time passed.
    r->CallLater("NoSuchOperation", 0.1f);
    EXPECT_TRUE(Log::Contains("NoSuchOperation"));
    // Emptied so the next check sees what Call itself reports.
    Log::Clear();
    r->Call("AlsoMissing");
    EXPECT_TRUE(Log::Contains("AlsoMissing"));
    // Call runs the method at once, with no frame in between.
    r->Call("Ping");
    EXPECT_EQ(Count("r:Ping"), 1);
}

TEST_F(EngineTest, PhysicsStepsPerFrameFollowScaledTime) {
    struct Case {
        float fTimeScale, fFrame;
        int iFrames;
        unsigned long long steps;
    };
    // With a 0.02 s step, 60 frames of 1/60 s make one second: 50 steps, 25 at half scale and none
    // at zero. A single 0.1 s frame catches up with 5 steps. A 2 s frame would need 100 but is
    // held at 16, so one long stall does not bring a flood of steps.
    for (Case c : {Case{1, 1.f / 60, 60, 50}, Case{0.5f, 1.f / 60, 60, 25},
                   Case{0, 1.f / 60, 60, 0}, Case{1, 0.1f, 1, 5}, Case{1, 2.f, 1, 16}}) {
        // A new engine per case, so that its step count starts from zero.
        TestEngine e;
        Time::scale = c.fTimeScale;
        e.Frames(c.iFrames, c.fFrame);
        EXPECT_EQ(e.engine().PhysicsStepCount(), c.steps)
            << "scale " << c.fTimeScale << " frame " << c.fFrame;
    }
}

// Systems take each hook in the order they were added; one added first goes before all.
TEST_F(EngineTest, SystemAddedFirstRunsBeforeTheOthers) {
    struct Step : EngineSystem {
        std::string sId;
        explicit Step(std::string id) : sId(std::move(id)) {}
        void OnPhysicsStep(float) override { g_events.push_back(sId); }
    };
    t.engine().AddSystem(std::make_unique<Step>("b"));
    // The extra argument puts "a" ahead of "b", which was added earlier; "c" goes to the end as
    // usual.
    t.engine().AddSystem(std::make_unique<Step>("a"), true);
    t.engine().AddSystem(std::make_unique<Step>("c"));
    // Two frames as long as one step run two steps, so the order must hold twice.
    t.Frames(2, 0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

TEST_F(EngineTest, TemplatesNameTheirCloneAndCreateAfterTheTreeIsBuilt) {
    const ExpectedErrors expected({"Spawn: the template is missing"});
    // The builder adds components to a tree that is not awake yet. If hooks ran as parts were
    // added, the root's OnCreate could not find the child, which is made after it.
    Template tmpl("ball", [](Node& root) {
        root.AddComponent<Recorder>("root");
        Node* child = Node::Create("trail", &root.transform);
        child->AddComponent<Recorder>("child");
        EXPECT_TRUE(g_events.empty());  // nothing wakes mid-build
    });
    Node* go = tmpl.Spawn({1, 2, 0});
    EXPECT_EQ(go->name, "ball(Clone)");
    EXPECT_FLOAT_EQ(go->transform.position().x, 1);
    // Waking goes object by object from the root: the root gets both its hooks before the child
    // gets its first.
    EXPECT_EQ(g_events, (std::vector<std::string>{"root:OnCreate", "root:OnActivate",
                                                  "child:OnCreate", "child:OnActivate"}));
    // A missing template gives null and an error line, declared above as expected, instead of
    // stopping the game.
    EXPECT_EQ(Spawn(nullptr, {}), nullptr);
}

TEST_F(EngineTest, SceneLoadKeepsCarriedObjectsAndDestroysTheRest) {
    Scenes::Register("SceneA", [] {
        Node::Create("keeper")->AddComponent<Recorder>("keeper");
        Node::Create("local")->AddComponent<Recorder>("local");
        // Asked for while the scene is being built, so the keeper is already exempt when another
        // scene replaces this one.
        KeepAcrossScenes(Node::Find("keeper"));
    });
    Scenes::Register("SceneB", [] { Node::Create("b-local"); });
    t.LoadSceneNow("SceneA");
    Ref<Node> keeper = Node::Find("keeper"), local = Node::Find("local");
    // Only a request: the switch comes at the end of the next frame, so code that runs after this
    // call can still use the old scene's objects.
    Scenes::Load("SceneB");
    EXPECT_TRUE(local);  // takes effect at the end of the frame
    t.Frames(1);
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_EQ(Count("local:OnDestroy"), 1);
    EXPECT_NE(Node::Find("b-local"), nullptr);
    EXPECT_EQ(Scenes::ActiveSceneName(), "SceneB");
}

TEST_F(EngineTest, FindsObjectsByTagAndType) {
    Node* a = Node::Create("a");
    a->tag = "Soldier";
    Node* b = Node::Create("b");
    b->tag = "Soldier";
    b->SetActive(false);
    a->AddComponent<Recorder>();
    // Searches by tag and by type pass over objects that are off: b carries the tag but is left
    // out, and once a is off too its Recorder is no longer found.
    EXPECT_EQ(Node::FindTagged("Soldier"), std::vector<Node*>{a});
    EXPECT_EQ(FindFirst<Recorder>(), a->GetComponent<Recorder>());
    a->SetActive(false);
    EXPECT_EQ(FindFirst<Recorder>(), nullptr);
}

// A component whose Component part does not sit at its start, and an interface that is not a
// component at all: both must come out as a cast would give them.
struct Labelled {
    virtual ~Labelled() = default;
    int label = 7;
};
// The order of the bases matters. With Labelled first, a cast from Component has to move the
// pointer, which a lookup that merely remembered yes or no would get wrong.
class LabelledRecorder : public Labelled, public Recorder {};

TEST_F(EngineTest, TypeLookupsAnswerAsACastWouldEveryTime) {
    Node* go = Node::Create("a");
    go->AddComponent<Recorder>();
    go->AddComponent<LoudRecorder>();
    auto* labelled = go->AddComponent<LabelledRecorder>();
    for (int pass = 0; pass < 2;
         ++pass) {  // the first works the answers out, the second reads them
        for (const auto& c : go->components()) {
            Component* p = c.get();
            EXPECT_EQ(TypeMatch<Recorder>::Cast(p), dynamic_cast<Recorder*>(p));
            EXPECT_EQ(TypeMatch<LoudRecorder>::Cast(p), dynamic_cast<LoudRecorder*>(p));
            EXPECT_EQ(TypeMatch<LabelledRecorder>::Cast(p), dynamic_cast<LabelledRecorder*>(p));
            // Labelled is no Component, so this is a cast sideways through the whole object. It
            // gives null for the first two components and a pointer for the third.
            EXPECT_EQ(TypeMatch<Labelled>::Cast(p), dynamic_cast<Labelled*>(p));
            EXPECT_EQ(TypeMatch<Spawner>::Cast(p), nullptr);
        }
        // Three, because LoudRecorder and LabelledRecorder count as Recorders too.
        EXPECT_EQ(go->GetComponents<Recorder>().size(), 3u);
        EXPECT_EQ(go->GetComponent<LabelledRecorder>(), labelled);
        EXPECT_EQ(go->GetComponent<Labelled>()->label, 7);
        EXPECT_EQ(TypeMatch<Recorder>::Cast(static_cast<Component*>(nullptr)), nullptr);
    }
}

// Does its work, then throws: the engine only logs it, so only the test engine can fail it.
class ThrowsAfterItsWork : public Behaviour {
    CK_BEHAVIOUR(ThrowsAfterItsWork, Behaviour)
protected:
    void Update() override {
        g_events.push_back("worked");
        // Thrown after the event is recorded, so the list proves that Update ran and that the
        // failure came from the error line, not from missing work.
        throw std::runtime_error("broken after the work");
    }
};
CK_METHODS(ThrowsAfterItsWork)

void RunAThrowingBehaviour() {
    // The engine is made and destroyed inside this call, so a failure it reports at either point
    // still falls within the check that wraps the call.
    TestEngine t;
    Node::Create("a")->AddComponent<ThrowsAfterItsWork>();
    t.Frames(1);
}

TEST(TestEngineTest, AnErrorLineFailsTheTestUnlessTheTestDeclaredIt) {
    // Passes only if the call produces exactly one non-fatal failure containing this text. It has
    // to come before the declaration below, which would make the error line acceptable.
    EXPECT_NONFATAL_FAILURE(RunAThrowingBehaviour(),
                            "unexpected error line: Update of ThrowsAfterItsWork on 'a' failed: "
                            "broken after the work");
    const ExpectedErrors expected({"broken after the work"});
    RunAThrowingBehaviour();
    // The list is not emptied between the two runs, so two entries mean one Update from each.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "worked"), 2);
}

// Runs a frame from inside a frame.
class NestedTicker : public Behaviour {
    CK_BEHAVIOUR(NestedTicker, Behaviour)
protected:
    void Update() override { Engine::Current().Tick(TestEngine::kFrame); }
};
CK_METHODS(NestedTicker)

#ifndef NDEBUG
TEST(DebugAssertTest, ProgrammerErrorsStopADebugBuildWhereTheyAreMade) {
    // Starts the test program afresh for each death check instead of going on from a bare fork,
    // which is the safer way when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        // Searched for as a pattern in what the dying process writes to its error output, so part
        // of the message is enough.
        const char* sMessage;
        // A plain function pointer: the lambdas below capture nothing and build their own engine,
        // so the whole mistake is made inside the process that is meant to die.
        void (*make)();
    };
    const Case cases[] = {
        {"cannot go under itself or one of its children",
         [] {
             TestEngine t;
             Node* parent = Node::Create("parent");
             Node* child = Node::Create("child", &parent->transform);
             parent->transform.SetParent(&child->transform);
         }},
        {"a handle is used after its target was destroyed",
         [] {
             TestEngine t;
             Ref<Node> gone(Node::Create("gone"));
             Engine::Current().Destroy(gone.get());
             // Destruction is deferred, so a frame has to pass before the handle is really without
             // a target.
             t.Frames(1);
             gone->SetActive(false);
         }},
        {"a delayed call's delay is not a number",
         [] {
             TestEngine t;
             Node::Create("a")->AddComponent<Recorder>()->CallLater("Ping", std::nanf(""));
         }},
        {"a frame is run from inside a frame",
         [] {
             TestEngine t;
             Node::Create("a")->AddComponent<NestedTicker>();
             t.Frames(1);
         }},
        {"a method table lists a name twice",
         [] {
             const MethodTable::Call call = [](Behaviour&) {};
             // The repeated name is first and third, with another between them, so comparing
             // neighbours in the order given would not find it.
             MethodTable table(nullptr, {{"Climb", call}, {"Rest", call}, {"Climb", call}});
         }},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.make(), c.sMessage);
}
#endif

// The whole-number range leaves out its upper end, so Range(0, 4) gives 0 to 3, while the float
// range may include both ends.
TEST(RandomTest, RangesAndRepeatability) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        first.push_back(v);
    }
    Random::InitState(42);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Random::Range(0, 4), first[static_cast<size_t>(i)]);
        // The value is not needed, but the draw is: the first loop drew a float after each
        // integer, and without it here the generator would fall out of step with the recorded
        // values.
        Random::Range(-1.f, 1.f);
    }
    // An empty range gives its lower end.
    EXPECT_EQ(Random::Range(3, 3), 3);
}

TEST(TransformTest, MirrorAndParenting) {
    TestEngine t;
    Node* parent = Node::Create("p");
    Node* child = Node::Create("c", &parent->transform);
    child->transform.SetLocalPosition({1, 0, 0});
    parent->transform.SetPosition({2, 3, 0});
    EXPECT_NEAR(child->transform.position().x, 3, 1e-5);
    // Half a turn about y takes the child's local x from 1 to -1, so it lands at 2 - 1 = 1. The
    // negative determinant marks the mirroring, and a full turn must bring it back to positive.
    parent->transform.SetLocalEulerAngles({0, 180, 0});  // mirrors along x
    EXPECT_NEAR(child->transform.position().x, 1, 1e-5);
    EXPECT_LT(child->transform.WorldMatrix().Det2D(), 0);
    parent->transform.SetLocalEulerAngles({0, 360, 0});
    EXPECT_GT(child->transform.WorldMatrix().Det2D(), 0);
    // A quarter turn about z takes the local (1, 0) to (0, 1), which added to the parent's (2, 3)
    // gives (2, 4).
    parent->transform.SetLocalEulerAngles({0, 0, 90});
    EXPECT_NEAR(child->transform.position().x, 2, 1e-5);
    EXPECT_NEAR(child->transform.position().y, 4, 1e-5);
    // Sets a world position under a moved and turned parent, so it has to be converted: the local
    // position becomes (-3, 2), which the parent's turn takes to (-2, -3) and its place back to
    // the origin.
    child->transform.SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform.position().x, 0, 1e-5);
    EXPECT_NEAR(child->transform.position().y, 0, 1e-5);
    // Wind zones blow along forward: (0, 90, 0) towards +x.
    Node* wind = Node::Create("w");
    wind->transform.SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(wind->transform.forward().x, 1, 1e-5);
    wind->transform.SetEulerAngles({0, -90, 0});
    EXPECT_NEAR(wind->transform.forward().x, -1, 1e-5);
}
}  // namespace
