/*
 * Checks what bombs, stones, snowballs and poison bottles do when they touch something: whom they
 * damage, which sounds and effects they leave and when they go. Some tests keep the projectile
 * still with Held and hand it contacts through Touch, so the outcome rests on those contacts;
 * others Throw it and step the simulation. Damage is read from a DamageProbe where the exact
 * amount matters and from real soldiers' hit points elsewhere. A destroyed projectile is only
 * marked at first, so a frame must run before its Ref reads false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MainGame.h"
#include "enemies/Soldier.h"
#include "enemies/SoldierManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "projectiles/Ball.h"
#include "projectiles/Bomb.h"
#include "projectiles/PoisonBottle.h"
#include "projectiles/SnowBall.h"
#include "tests/support/SoldierFixture.h"

namespace {
constexpr int kBomb = 2, kStone = 3, kSnowBall = 4, kPoison = 5;

// An enemy that only records the damage it is dealt: the blast's radius and damage show
// without any soldier rule in between.
class DamageProbe : public Soldier {
public:
    // One entry per call, so comparing with {4} proves a single hit of 4; a blast that struck
    // twice would leave {4, 4}. The base OnHit is not called, so a probe loses no hit points.
    std::vector<int> hits;
    void OnHit(int iSubHp) override { hits.push_back(iSubHp); }
};

class ProjectilesTest : public ::testing::Test {
protected:
    // Must stay declared before game, which is initialised from it.
    SoldierFixture f;
    MainGame& game = f.game();

    // A thrown object of the weapon id as the match controller makes it, gate closed.
    Node* Throw(int iWeapon, Vec3 at, Vec2 force = {}) {
        // The prefab list is offset by one from the weapon ids: the bomb, id 2, is entry 3 and the
        // poison bottle, id 5, is entry 6.
        Node* obj = game.prefabBall[static_cast<size_t>(iWeapon + 1)]->Spawn(at);
        obj->GetComponent<Ball>()->OnThrow(force);
        // Closed here so that a later ThrowEnable() of true shows that the projectile opened it
        // again.
        game.playerConfig.EnableThrowBall(false);
        return obj;
    }
    // Held still where it is put, so that only the contacts a test delivers reach it.
    Node* Held(int iWeapon, Vec3 at) {
        Node* obj = Throw(iWeapon, at);
        obj->GetComponent<Body>()->SetSimulated(false);
        return obj;
    }
    DamageProbe* Probe(Vec3 at) {
        Node* body = Node::Create("probe");
        body->tag = "Soldier";
        body->transform.SetPosition(at);
        return body->AddComponent<DamageProbe>();
    }
    // Delivers a contact report from other to the receiver's behaviour.
    static void Touch(Behaviour& receiver, Node& other) {
        // Only the node is filled in; the other fields keep their defaults.
        Contact c;
        c.node = &other;
        receiver.OnContactBegin(c);
    }
    static Node* Thing(const std::string& sName, const std::string& sTag) {
        Node* obj = Node::Create(sName);
        obj->tag = sTag;
        return obj;
    }
};
}  // namespace

TEST_F(ProjectilesTest, BlastsReachEveryEnemyWithinTheirRadiusAndNoneBeyond) {
    struct Case {
        int weapon;
        float radius;
        int damage;
        const char* effect;
        const char* sound;
    };
    for (const Case& c : {Case{kBomb, 1.0f, 4, "explosion(Clone)", "bom"},
                          Case{kPoison, 1.5f, 1, "gascloud(Clone)", "gas"}}) {
        const Vec3 p{0.5f, -1, 0};
        Node* projectile = Held(c.weapon, p);
        DamageProbe* inside = Probe(p + Vec3{0.3f, 0.2f, 0});
        // Exactly on the radius, which still counts as reached. Straight down, the sums are exact
        // in floating point: from y -1 to -2 for the bomb and to -2.5 for the poison.
        DamageProbe* edge = Probe(p + Vec3{0, -c.radius, 0});
        DamageProbe* outside = Probe(p + Vec3{c.radius + 0.05f, 0, 0});
        Ref<Node> ref(projectile);
        Touch(*projectile->GetComponent<Ball>(), inside->node());
        EXPECT_EQ(inside->hits, std::vector<int>{c.damage}) << c.sound;
        EXPECT_EQ(edge->hits, std::vector<int>{c.damage}) << c.sound;
        EXPECT_TRUE(outside->hits.empty()) << c.sound;
        EXPECT_EQ(f.Sound(c.sound), 1);
        f.t().Frames(1);
        EXPECT_FALSE(ref);
        EXPECT_EQ(f.Count(c.effect), 1) << c.effect;
        // Both cases use the same point, so probes left from the bomb would stand in the poison's
        // blast too.
        for (DamageProbe* probe : {inside, edge, outside})
            Destroy(&probe->node());
    }
    EXPECT_TRUE(game.playerConfig.ThrowEnable());  // both released the gate
    f.t().Seconds(1.6f);
    EXPECT_EQ(f.Count("explosion(Clone)"), 0);  // the bomb removes it after 1.5 s
    f.t().Seconds(1.2f);
    EXPECT_EQ(f.Count("gascloud(Clone)"), 0);  // the gas removes itself
}

TEST_F(ProjectilesTest, OtherThrownObjectsNeverSetOffABombBottleOrSnowball) {
    for (int weapon : {kBomb, kPoison, kSnowBall}) {
        Node* projectile = Held(weapon, {0, 0, 0});
        Ball& ball = *projectile->GetComponent<Ball>();
        // 0.2 away is well inside both blast radii, 1 and 1.5, so an empty list means that no
        // blast happened.
        DamageProbe* near = Probe({0.2f, 0, 0});
        Touch(ball, *Thing("ball(Clone)", "Ball"));
        Touch(ball, *Thing("snowball(Clone)", "SnowBall"));
        EXPECT_FALSE(projectile->IsDestroying()) << weapon;
        EXPECT_TRUE(near->hits.empty()) << weapon;
        Touch(ball, *Thing("Ledge R1", "Untagged"));  // the next contact with anything else
        EXPECT_TRUE(projectile->IsDestroying()) << weapon;
        // The snowball bursts on the ledge as well but deals no damage.
        EXPECT_EQ(near->hits.size(), weapon == kSnowBall ? 0u : 1u) << weapon;
        Destroy(&near->node());
        f.t().Frames(1);
    }
    EXPECT_EQ(f.Sound("bom") + f.Sound("gas") + f.Sound("snowball"), 3);
}

TEST_F(ProjectilesTest, ABombThrownOntoASoldierExplodesOnceAndDefeatsIt) {
    // Each held where it is placed, so the bomb meets them there.
    Soldier& target = f.Climbing(SoldierKind::Normal, {1, -1});
    target.Stop();
    // About 0.67 from the target, within the bomb's radius of 1, while the far soldier is 2.5 from
    // the target.
    Soldier& neighbour = f.Climbing(SoldierKind::Normal, {1.6f, -1.3f});
    neighbour.Stop();
    Soldier& far = f.Climbing(SoldierKind::Normal, {-1.5f, -1});
    far.Stop();
    Ref<Node> bomb(Throw(kBomb, {1, 0.2f}));
    ASSERT_TRUE(f.RunUntil([&] { return !bomb; }, 1));
    // The blast deals 4 and an unhurt soldier of this kind has 1, as far shows, so hit points stop
    // at 0 and do not go negative.
    EXPECT_EQ(target.Hp(), 0);
    EXPECT_EQ(neighbour.Hp(), 0);
    EXPECT_EQ(far.Hp(), 1);
    EXPECT_EQ(f.Sound("bom"), 1);
    EXPECT_EQ(f.Sound("barrelhit0") + f.Sound("barrelhit1") + f.Sound("barrelhit2"), 0);
    EXPECT_EQ(f.Count("explosion(Clone)"), 1);
}

TEST_F(ProjectilesTest, TheFlameFlickersUprightWhileTheBombSpins) {
    Node* bomb = Throw(kBomb, {0, 2, 0}, {0, 3});
    Node* fire = bomb->GetComponent<Bomb>()->m_fire.get();
    ASSERT_NE(fire, nullptr);
    std::vector<float> angles;
    for (int i = 0; i < 20; ++i) {
        f.t().Frames(1);
        float z = fire->transform.eulerAngles().z;
        // Angles come as 0 to 360; made signed, a lean of 354 reads as -6 and can be compared with
        // the limits.
        angles.push_back(z > 180 ? z - 360 : z);
    }
    const float bombZ = bomb->transform.eulerAngles().z;
    // The smaller way round to upright, so a turn to 350 counts as 10 whichever way the bomb
    // spins.
    EXPECT_GT(std::min(bombZ, 360 - bombZ), 5);  // the bomb itself has turned
    for (float z : angles) {
        EXPECT_GE(z, -6.01f);
        EXPECT_LE(z, 5.01f);
    }
    // A flame stuck at one angle would pass the limits above; differing extremes show that it
    // moves.
    EXPECT_NE(*std::min_element(angles.begin(), angles.end()),
              *std::max_element(angles.begin(), angles.end()));
}

TEST_F(ProjectilesTest, AStoneCrossesTwoSoldiersThenBreaksOnTheGround) {
    Soldier& upper = f.Climbing(SoldierKind::Normal, {1, 0});
    Soldier& lower = f.Climbing(SoldierKind::Normal, {1, -2});
    // Stopped, both stay in the column x = 1 that the stone falls through.
    upper.Stop();
    lower.Stop();
    Ref<Node> stone(Throw(kStone, {1, 1.5f}));
    ASSERT_TRUE(f.RunUntil([&] { return !stone; }, 2));
    EXPECT_EQ(upper.Hp(), 0);
    EXPECT_EQ(lower.Hp(), 0);
    EXPECT_EQ(f.Sound("stone"), 2);
    EXPECT_EQ(f.Sound("stonehit"), 1);
    EXPECT_EQ(f.Sound("ground"), 0);  // broken by its own rule, not removed by the floor
    EXPECT_TRUE(game.playerConfig.ThrowEnable());
    for (const char* piece : {"stone1(Clone)", "stone2(Clone)", "stone3(Clone)"})
        EXPECT_EQ(f.Count(piece), 1) << piece;
    f.t().Seconds(2.3f);
    for (const char* piece : {"stone1(Clone)", "stone2(Clone)", "stone3(Clone)"})
        EXPECT_EQ(f.Count(piece), 0) << piece;
}

TEST_F(ProjectilesTest, ASnowballOnTheTowerWallBurstsAndFreezesNothing) {
    Soldier& nearby = f.Climbing(SoldierKind::Normal, {0.6f, -0.9f});
    nearby.Stop();
    Ref<Node> snowball(Throw(kSnowBall, {1.76f, -0.4f}));  // onto a ledge of the face
    ASSERT_TRUE(f.RunUntil([&] { return !snowball; }, 1));
    EXPECT_EQ(f.Sound("snowball"), 1);
    EXPECT_EQ(f.Count("snowburst(Clone)"), 1);
    EXPECT_EQ(nearby.Frozen(), Soldier::FrozenStatus::None);
    // Checked besides the status, so a snowball that was counted without freezing the soldier
    // would show too.
    EXPECT_EQ(nearby.SnowBallCounter(), 0);
    f.t().Seconds(0.7f);
    EXPECT_EQ(f.Count("snowburst(Clone)"), 0);
}
