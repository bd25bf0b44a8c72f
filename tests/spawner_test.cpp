/*
 * Runs the enemy spawner inside a real engine and checks when, where and how many enemies it
 * brings. Each test describes its waves as entries; the fixture's Start turns them into an XML
 * wave file in a temporary folder, builds the services, camera, match controller and spawner, and
 * starts the match. The test then advances time by physics steps or seconds and reads the
 * spawner's counters, the scene's nodes, the log and the played sounds. Start has to come first,
 * because the game and spawner pointers are null until it has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/MainGame.h"
#include "enemies/Soldier.h"
#include "enemies/SoldierManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Resources.h"
#include "scenes/GameScenes.h"
#include "scenes/SoldierTemplates.h"
#include "tests/support/ExpectedErrors.h"
#include "tests/support/TestEngine.h"

namespace {
// One wave entry of the wave file.
struct Entry {
    // Zero-based, matching the position of the wave's length in the list of times given to
    // WaveFile.
    int wave;
    // Limits births rather than the living: a charge may exceed it, and no further soldier comes
    // until deaths bring the count below it.
    int soldierCap;
    // Kind numbers the wave may bring. A charge takes the first one, so {3, 0} charges with kind
    // 3.
    std::vector<int> soldiers;
    int sorcererCap = 0;
    std::vector<int> sorcerers = {};
    bool charge = false;
};

// An empty list gives an empty string, so the surrounding element stays in the file without items.
// {3, 0} gives <item>3</item><item>0</item>.
std::string Items(const std::vector<int>& values) {
    std::string s;
    for (int v : values)
        s += "<item>" + std::to_string(v) + "</item>";
    return s;
}

// Times and entries are written as given, without checks, so a test can put a cap that is too high
// or an unknown kind into the file.
std::string WaveFile(const std::vector<int>& times, const std::vector<Entry>& entries) {
    std::string s = "<BattleConfig><WaveTime>" + Items(times) + "</WaveTime><WaveDatas>";
    for (const Entry& e : entries)
        s += "<WaveData><WaveID>" + std::to_string(e.wave) + "</WaveID><SoldierCount>" +
             std::to_string(e.soldierCap) + "</SoldierCount><Soldiers>" + Items(e.soldiers) +
             "</Soldiers><SorcererCount>" + std::to_string(e.sorcererCap) +
             "</SorcererCount><Sorcerers>" + Items(e.sorcerers) + "</Sorcerers><IsCharge>" +
             (e.charge ? "1" : "0") + "</IsCharge></WaveData>";
    return s + "</WaveDatas></BattleConfig>";
}

// Stands in for a sorcerer: a body tagged "Soldier" that does nothing.
const Template kSorcererStandIn("sorcerer", [](Node& root) {
    // The tag sits on a child, not on the root, so Soldiers() meets this body too and drops it for
    // want of a Soldier component.
    Node::Create("Body", &root.transform)->tag = "Soldier";
});

class SpawnerTest : public ::testing::Test {
protected:
    // Declared first, so the engine is built before the other members and destroyed after them.
    TestEngine t;
    MainGame* game = nullptr;
    SoldierManager* manager = nullptr;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("crownkeep_spawner_" + std::to_string(::getpid()));

    // The store is closed before its folder is deleted, so no database file is still open inside
    // it.
    ~SpawnerTest() override {
        Resources::SetRoots("");
        KeyValueStore::Close();
        std::filesystem::remove_all(root);
    }

    // The holder with this wave file, a camera, the match controller and the spawner with
    // the soldier templates; the match is started.
    void Start(const std::vector<int>& times, const std::vector<Entry>& entries,
               bool bSorcerers = false) {
        // The stream is a temporary, so the file is flushed and closed at the end of that
        // statement, before the resources are pointed at the folder and the spawner exists.
        std::filesystem::create_directories(root / "data");
        std::ofstream(root / "data" / "battleconfig.xml") << WaveFile(times, entries);
        Resources::SetRoots(root.string());
        KeyValueStore::SetDirectory((root / "prefs").string());
        KeyValueStore::Close();
        GameScenes::BuildPersistentServices();
        Node* cam = Node::Create("Main Camera");
        cam->tag = Camera::kMainTag;
        cam->AddComponent<Camera>();
        game = Node::Create("MainGame")->AddComponent<MainGame>();
        manager = Node::Create("SoldierManager")->AddComponent<SoldierManager>();
        // The position in this list is the kind number used in the wave file: kind 3, for example,
        // spawns the heavy helmet soldier.
        const std::vector<const Template*> soldiers = SoldierTemplates::ByKind();
        for (size_t i = 0; i < soldiers.size(); ++i)
            manager->prefabSoldier[i] = soldiers[i];
        if (bSorcerers)
            manager->prefabSoldier[6] = manager->prefabSoldier[7] = &kSorcererStandIn;
        t.Frames(1);
        game->StartGame();
    }

    // Answers 0 when the engine has no audio system, so an expected count of 1 also shows that the
    // system is present.
    int Sound(const std::string& sName) const {
        const AudioSystem* audio = Engine::Current().GetSystem<AudioSystem>();
        return audio ? audio->CountPlayed("sound/" + sName) : 0;
    }
    // Roots of the live climbing soldiers, oldest first.
    static std::vector<Node*> Soldiers() {
        std::vector<Node*> out;
        // The tag is on the body, while callers want the whole soldier, so the parent is returned
        // where there is one. Nodes already marked for destruction are left out.
        for (Node* body : Node::FindTagged("Soldier"))
            if (body->GetComponent<Soldier>() && !body->IsDestroying())
                out.push_back(body->transform.parent() ? &body->transform.parent()->node() : body);
        return out;
    }
    static std::vector<Vec3> Sorcerers() {
        std::vector<Vec3> out;
        for (const auto& o : Engine::Current().Objects())
            if (o->name == "sorcerer(Clone)" && !o->IsDestroying())
                out.push_back(o->transform.position());
        return out;
    }
    // Physics steps until the spawner's soldier count changes; -1 when it does not.
    int StepsUntilSoldierCountChanges(int iLimit) {
        // A rise and a fall both end the wait, so the caller has to know which one to expect or
        // check the count afterwards.
        const int before = manager->SoldierCount();
        for (int i = 1; i <= iLimit; ++i) {
            t.PhysicsSteps(1);
            if (manager->SoldierCount() != before)
                return i;
        }
        return -1;
    }
    // Same rule as for soldiers: used to wait for an arrival as well as for a defeated sorcerer
    // leaving the count.
    int StepsUntilSorcererCountChanges(int iLimit) {
        const int before = manager->SorcererCount();
        for (int i = 1; i <= iLimit; ++i) {
            t.PhysicsSteps(1);
            if (manager->SorcererCount() != before)
                return i;
        }
        return -1;
    }
};
}  // namespace

TEST_F(SpawnerTest, TheFirstStepOpensWaveZeroAndTheFirstSoldierComesHalfASecondLater) {
    Start({30}, {{0, 3, {0}}});
    // No wave is open until the first physics step, although the match has started.
    EXPECT_EQ(manager->WaveIndex(), -1);
    t.PhysicsSteps(1);
    EXPECT_EQ(manager->WaveIndex(), 0);
    EXPECT_EQ(manager->SoldierCount(), 0);
    // Half a second is 25 steps of 0.02 s; one step either way is allowed for rounding.
    const int steps = StepsUntilSoldierCountChanges(100);
    EXPECT_GE(steps, 24);
    EXPECT_LE(steps, 26);
    ASSERT_EQ(Soldiers().size(), 1u);
    const Vec3 p = Soldiers()[0]->transform.position();
    EXPECT_GE(p.x, -1.0f);  // never lane 0 first
    EXPECT_LT(p.x, 2.0f);
    EXPECT_FLOAT_EQ(p.y, -Camera::kDefaultSize);
}

TEST_F(SpawnerTest, TwoSoldiersInARowNeverShareALane) {
    Start({60}, {{0, 50, {0}}});
    // The value held before the first birth counts as a previous lane too, so the first soldier is
    // already compared with it.
    int lane = manager->LastSoldierBornPosIndex();
    int born = 0;
    while (born < 8) {
        ASSERT_GT(StepsUntilSoldierCountChanges(60), 0);
        ++born;
        const int now = manager->LastSoldierBornPosIndex();
        EXPECT_NE(now, lane);
        lane = now;
        const float x = Soldiers().back()->transform.position().x;
        // Lane n covers x from n - 2 to n - 1.01, so lane 2 runs from 0 to 0.99. The 1e-4 absorbs
        // float rounding.
        EXPECT_GE(x, static_cast<float>(lane) - 2.0f - 1e-4f);
        EXPECT_LE(x, static_cast<float>(lane) - 1.01f + 1e-4f);
    }
}

TEST_F(SpawnerTest, AtTheCapTheNextSoldierComesOnTheVeryNextStepAfterADeath) {
    Start({60}, {{0, 3, {0}}});
    // Time enough to fill the cap of 3; the two further seconds then show that the count stays
    // there.
    t.Seconds(5);
    ASSERT_EQ(manager->SoldierCount(), 3);
    t.Seconds(2);
    EXPECT_EQ(manager->SoldierCount(), 3);
    Destroy(Soldiers()[0]);
    t.PhysicsSteps(1);  // removed at the end of this step
    EXPECT_EQ(manager->SoldierCount(), 2);
    t.PhysicsSteps(1);
    EXPECT_EQ(manager->SoldierCount(), 3);
}

TEST_F(SpawnerTest, AChargeOpensTheWaveWithSixOfTheFirstKindAboveTheCap) {
    // Cap 2, kinds 3 and 0, no sorcerers, and a charge.
    Start({60}, {{0, 2, {3, 0}, 0, {}, true}});
    t.PhysicsSteps(2);
    EXPECT_EQ(manager->SoldierCount(), 6);
    EXPECT_EQ(Sound("charge"), 1);
    std::vector<Node*> charged = Soldiers();
    ASSERT_EQ(charged.size(), 6u);
    for (size_t i = 0; i < charged.size(); ++i) {
        EXPECT_EQ(charged[i]->name, "heavyhelmetsoldier(Clone)");
        // The six stand in a row 0.8 apart: -2, -1.2, -0.4, 0.4, 1.2 and 2.
        EXPECT_NEAR(charged[i]->transform.position().x, -2.0f + 0.8f * static_cast<float>(i),
                    1e-5f);
        EXPECT_FLOAT_EQ(charged[i]->transform.position().y, -5);
    }
    // Six is above the cap of 2, so nothing is added, and the charge does not repeat within its
    // wave.
    t.Seconds(3);
    EXPECT_EQ(manager->SoldierCount(), 6);
    EXPECT_EQ(Sound("charge"), 1);
    // Five deaths leave one soldier, below the cap of 2, so the next birth is due at once.
    for (size_t i = 0; i < 5; ++i)
        Destroy(charged[i]);
    t.PhysicsSteps(1);
    EXPECT_EQ(manager->SoldierCount(), 1);
    EXPECT_EQ(StepsUntilSoldierCountChanges(3), 1);
    EXPECT_EQ(manager->SoldierCount(), 2);
}

TEST_F(SpawnerTest, AnExplosionHitsWhatLiesWithinItsRadiusMeasuredInThreeDimensions) {
    // A cap of 0 with no kinds keeps the spawner from adding soldiers of its own.
    Start({60}, {{0, 0, {}}});
    struct Case {
        Vec3 at;
        bool hit;
    };
    // The last case is about 1.03 away in space (the root of 0.81 + 0.25) but only 0.9 in the
    // plane, so ignoring depth would wrongly hit it.
    const Case cases[] = {{{1, 0, 0}, true},          // exactly on the radius
                          {{0, -1.01f, 0}, false},    // just outside
                          {{0, 0.9f, 0.5f}, false}};  // near in the plane, far in depth
    std::vector<Soldier*> soldiers;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Node* obj = SoldierTemplates::ByKind()[0]->Spawn({0, -5, 0});
        soldiers.push_back(obj->FindInChildren<Soldier>());
    }
    t.Frames(1);
    for (size_t i = 0; i < soldiers.size(); ++i) {
        soldiers[i]->Climb();
        // The distance is taken from objSoldier, so this node is moved rather than the root
        // spawned at y = -5.
        soldiers[i]->objSoldier->transform.SetPosition(cases[i].at);
    }
    manager->HitSoldiersByExplosion({0, 0, 0}, 1, 1);
    for (size_t i = 0; i < soldiers.size(); ++i)
        EXPECT_EQ(soldiers[i]->Hp(), cases[i].hit ? 0 : 1) << i;
}

TEST_F(SpawnerTest, TheMatchIsWonOnceTheLastWaveIsOverAndNoEnemyIsLeft) {
    Start({2}, {{0, 1, {0}}});
    t.Seconds(2.2f);
    // With one wave listed, index 1 means that the list is used up.
    ASSERT_EQ(manager->WaveIndex(), 1);  // every wave has run out
    ASSERT_EQ(manager->SoldierCount(), 1);
    t.Seconds(1);
    EXPECT_FALSE(game->IsGameOver());
    Destroy(Soldiers()[0]);
    // The soldier is removed at the end of the first step, so the second is the first to find no
    // enemy left.
    t.PhysicsSteps(2);
    EXPECT_TRUE(game->IsGameOver());
}

TEST_F(SpawnerTest, ARemovedSorcererStopsCountingFiveToNineSecondsLater) {
    Start({1}, {{0, 0, {}, 1, {6}}}, true);
    ASSERT_GT(StepsUntilSorcererCountChanges(100), 0);
    t.Seconds(1);  // the only wave is over; the sorcerer keeps the match going
    // The test does not know which place was drawn, so it frees both.
    manager->RemoveSorcererPosIndex(0);
    manager->RemoveSorcererPosIndex(1);
    manager->ReduceSoldierCount(SoldierType::Sorcerer);
    // 4.9 s is just short of the shortest delay; the 4.2 s below bring the total to 9.1 s, just
    // past the longest.
    t.Seconds(4.9f);
    EXPECT_EQ(manager->SorcererCount(), 1);
    EXPECT_FALSE(game->IsGameOver());
    t.Seconds(4.2f);
    EXPECT_EQ(manager->SorcererCount(), 0);
    EXPECT_TRUE(game->IsGameOver());
}

TEST_F(SpawnerTest, SorcerersTakeTheTwoPlacesAndOnlyOneWindSorcererAtATime) {
    // Lives for the whole test, so the error about the cap of 3 is covered whenever it is logged.
    const ExpectedErrors expected({"SorcererCount 3 is above 2"});
    Start({120}, {{0, 0, {}, 3, {7}}}, true);
    ASSERT_GT(StepsUntilSorcererCountChanges(100), 0);
    EXPECT_TRUE(manager->SorcererWindExist());
    ASSERT_EQ(Sorcerers().size(), 1u);
    const Vec3 first = Sorcerers()[0];
    EXPECT_FLOAT_EQ(first.y, -4.23f);
    EXPECT_TRUE(first.x == -3.0f || first.x == 3.5f);
    EXPECT_EQ(manager->SorcererPosTaken(0), first.x == -3.0f);

    // A second wind sorcerer is dropped each time it is drawn.
    EXPECT_EQ(StepsUntilSorcererCountChanges(150), -1);
    // Releases the single wind slot while the first sorcerer still holds its place, so the second
    // must take the other.
    manager->RemoveSorcererWindCount();
    const int steps = StepsUntilSorcererCountChanges(60);
    EXPECT_GT(steps, 0);
    ASSERT_EQ(Sorcerers().size(), 2u);
    EXPECT_NE(Sorcerers()[1].x, first.x);

    // Both places taken under a cap of 3: the draw is dropped and the timer restarts, so a
    // place freed now is filled a second after the last draw, not on the next step.
    manager->RemoveSorcererWindCount();
    t.Seconds(1.5f);
    EXPECT_EQ(manager->SorcererCount(), 2);
    manager->RemoveSorcererPosIndex(0);
    manager->RemoveSorcererPosIndex(7);  // no such place: ignored
    const int refill = StepsUntilSorcererCountChanges(60);
    EXPECT_GT(refill, 1);
    EXPECT_LE(refill, 50);
    EXPECT_TRUE(manager->SorcererPosTaken(0));
    EXPECT_TRUE(manager->SorcererPosTaken(1));
}

// A defeated sorcerer leaves the count a whole number of seconds from 5 to 9 later (its place
// is free at once), so the next one comes no sooner.
TEST_F(SpawnerTest, ADefeatedSorcererLeavesTheCountFiveToNineSecondsLater) {
    Start({600}, {{0, 0, {}, 1, {6}}}, true);
    std::set<int> delays;
    for (int defeat = 0; defeat < 12; ++defeat) {
        ASSERT_GT(StepsUntilSorcererCountChanges(200), 0);
        ASSERT_EQ(manager->SorcererCount(), 1);
        manager->RemoveSorcererPosIndex(manager->SorcererPosTaken(0) ? 0 : 1);
        manager->ReduceSoldierCount(SoldierType::Sorcerer);
        const int steps = StepsUntilSorcererCountChanges(600);
        ASSERT_EQ(manager->SorcererCount(), 0);
        // Rounds to the nearest second: 299 steps give 324 / 50 = 6, and 299 is within one step of
        // 300.
        const int seconds = (steps + 25) / 50;  // steps of 0.02 s
        EXPECT_NEAR(steps, seconds * 50, 1);
        EXPECT_GE(seconds, 5);
        EXPECT_LE(seconds, 9);
        delays.insert(seconds);
    }
    EXPECT_GE(delays.size(), 3u);  // drawn, not fixed
}

TEST_F(SpawnerTest, AKindWithoutATemplateOrOutOfRangeIsSkippedWithALogLine) {
    const ExpectedErrors expected({"Game data: data/battleconfig"});
    // Kind 9 is out of range, kind 6 is known but has no template here, and the second wave
    // charges with kind -1.
    Start({30, 30}, {{0, 2, {9}, 2, {6}}, {1, 2, {-1}, 0, {}, true}});
    t.Seconds(3);
    EXPECT_EQ(manager->SoldierCount(), 0);
    EXPECT_EQ(manager->SorcererCount(), 0);
    EXPECT_FALSE(manager->SorcererPosTaken(0) || manager->SorcererPosTaken(1));
    EXPECT_TRUE(Log::Contains("unknown enemy kind 9"));
    EXPECT_TRUE(Log::Contains("no template for enemy kind 6"));
    // Together with the 3 s above this passes the 30 s of the first wave and opens the second.
    t.Seconds(28);
    EXPECT_EQ(manager->WaveIndex(), 1);
    EXPECT_TRUE(Log::Contains("unknown enemy kind -1"));
    EXPECT_EQ(manager->SoldierCount(), 0);
    EXPECT_EQ(Sound("charge"), 0);
}
