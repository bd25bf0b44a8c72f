/*
 * Puts sorcerers of both kinds through simulated time and checks what players would notice:
 * defeat, fog, wind, slow-down, sounds and gems. The first fixture spawns a sorcerer from its
 * template, waits until it stands or casts, hands contacts straight to its handlers and then steps
 * frames before reading the result. The second loads a whole match scene from a campaign file it
 * writes itself, so that the spawner, its count of sorcerers and a rendered picture can be
 * checked. Sound counts add up over a test, and a defeated sorcerer is soon destroyed, so the
 * order of waits and reads matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/MainGame.h"
#include "core/WindSimulator.h"
#include "enemies/Fog.h"
#include "enemies/MagicRing.h"
#include "enemies/SoldierManager.h"
#include "enemies/Sorcerer.h"
#include "enemies/SorcererFog.h"
#include "enemies/SorcererWind.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/motion/Animator.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/motion/WindArea.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Resources.h"
#include "projectiles/Ball.h"
#include "projectiles/Stone.h"
#include "scenes/ArcadeBuilder.h"
#include "scenes/BattlefieldBuilder.h"
#include "scenes/EnemiesBuilder.h"
#include "scenes/GameScenes.h"
#include "scenes/SorcererTemplates.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/SoldierFixture.h"
#include "tests/support/ThrownStandIn.h"

namespace {
// Weapon numbers are one less than their slot in prefabBall, so the stone, 3, is spawned from slot
// 4.
constexpr int kStone = 3;

class SorcererTest : public ::testing::Test {
protected:
    SoldierFixture f;
    // Bound to an object inside f, so f has to stay declared above it: members are initialised in
    // declaration order.
    MainGame& game = f.game();

    // A sorcerer where the spawner puts it: side 0 left, 1 right.
    Sorcerer& Spawn(SoldierKind kind, int iSide = 0) {
        // A kind other than SorcererFog gets the wind template.
        const Template* tmpl = kind == SoldierKind::SorcererFog
                                   ? SorcererTemplates::SorcererFogTemplate()
                                   : SorcererTemplates::SorcererWindTemplate();
        // These are the points the walk starts from, not where it ends: the left one goes from
        // -3.0 to -2.47, the right one from 3.5 to 2.29.
        Node* root = tmpl->Spawn({iSide == 1 ? 3.5f : -3.0f, -4.23f, 0});
        return *root->FindInChildren<Sorcerer>();
    }
    // One that has walked in and stands, attackable.
    Sorcerer& Standing(SoldierKind kind, int iSide = 0) {
        Sorcerer& s = Spawn(kind, iSide);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void. A sorcerer that never becomes attackable is therefore
        // reported here, yet the test carries on with it.
        EXPECT_TRUE(f.RunUntil([&] { return s.CanBeAttacked(); }, 3));
        return s;
    }
    // One whose spell is under way: the fog cast or the first wind phase begun.
    Sorcerer& Casting(SoldierKind kind) {
        Sorcerer& s = Standing(kind);
        EXPECT_TRUE(f.RunUntil([&] { return s.MoveStep() == 2; }, 2));
        // Callers look at the fog or the wind straight away, so the helper goes a little past the
        // frame in which the step changed.
        f.t().Frames(3);
        return s;
    }
    static void Touch(Sorcerer& s, ThrownKind kind) {
        Node* other = ThrownStandIn::Make(kind);
        Contact c;
        c.node = other;
        s.OnContactBegin(c);
        Destroy(other);
    }
    // Judged by the animation state on the sorcerer's root, so it has to be asked before the root
    // is destroyed, a little over a second after the defeat.
    static bool Defeated(const Sorcerer& s) {
        const Animator* animator = s.objSoldier->GetComponent<Animator>();
        return animator->IsInState("Sorcerer_die");
    }
    // Gives an empty string when no sprite is set, so a comparison with a sprite name fails
    // instead of crashing.
    static std::string BodySprite(const Sorcerer& s) {
        const Sprite* sprite = s.GetComponent<SpriteView>()->sprite();
        return sprite ? sprite->path() : "";
    }
    // Null means that no fog exists yet, which lets tests use it as a wait condition. With several
    // fogs it would look at the first one alone.
    SpriteView* FogSprite() const {
        std::vector<Node*> fogs = f.match.Named("fog(Clone)");
        return fogs.empty() ? nullptr : fogs[0]->FindInChildren<SpriteView>();
    }
    WindArea& Zone() const { return *f.match.ctx.windSimulator->m_windZone; }
    ParticleSystem& Petals() const { return *f.match.ctx.windSimulator->m_petalSystem; }
    // Explosions find sorcerers by tag and distance; stones by their trigger area.
    void Blast(const Sorcerer& s) {
        f.manager().HitSoldiersByExplosion(s.transform().position(), 1, 4);
    }
    // The stone's body is taken out of the simulation, and the sorcerer's collider is passed to
    // the area handler by hand, so the hit does not depend on the stone's flight.
    void StoneThrough(Sorcerer& s) {
        Node* stone = game.prefabBall[kStone + 1]->Spawn({0, 0, 0});
        stone->GetComponent<Body>()->SetSimulated(false);
        game.playerConfig.EnableThrowBall(false);
        stone->GetComponent<Stone>()->OnAreaEnter(*s.GetComponent<Collider>());
        Destroy(stone);
    }
    int Gems() const { return f.Gems(); }
};

const SoldierKind kKinds[] = {SoldierKind::SorcererFog, SoldierKind::SorcererWind};
}  // namespace

TEST_F(SorcererTest, WalkingInNothingHurtsItThenOneBallDefeatsEitherKind) {
    for (SoldierKind kind : kKinds) {
        for (int side : {0, 1}) {
            Sorcerer& s = Spawn(kind, side);
            // Directions are numbered from 1: left is 1 and right is 2.
            EXPECT_EQ(s.Direction(), side + 1);
            // Ten frames in, the sorcerer is still walking, so the ball, snowball, blast and stone
            // below must all leave it unharmed and the snowball must not be counted.
            f.t().Frames(10);
            Touch(s, ThrownKind::Ball);
            Touch(s, ThrownKind::SnowBall);
            Blast(s);
            StoneThrough(s);
            EXPECT_FALSE(Defeated(s));
            EXPECT_EQ(s.SnowBallCounter(), 0);
            ASSERT_TRUE(f.RunUntil([&] { return s.CanBeAttacked(); }, 3));
            const Vec3 at = s.objSoldier->transform.position();
            EXPECT_NEAR(at.x, side == 0 ? -2.47f : 2.29f, 1e-4f);
            EXPECT_NEAR(at.y, -4.23f, 1e-4f);

            const int gems = Gems();
            // Becomes false once the node is destroyed. It is needed because s itself dangles by
            // the end of this block.
            Ref<Node> root(s.objSoldier);
            Touch(s, ThrownKind::Ball);
            EXPECT_TRUE(Defeated(s));
            EXPECT_FALSE(s.CanBeAttacked());
            f.t().Frames(1);
            EXPECT_EQ(Gems(), gems + 1);
            // Together with the next wait this brackets the removal: the root is still there 1.1 s
            // after the defeat and gone by about 1.25 s.
            f.t().Seconds(1.1f);
            EXPECT_TRUE(root);
            f.t().Seconds(0.15f);
            EXPECT_FALSE(root);
        }
    }
    // Two kinds on two sides make four stones.
    EXPECT_EQ(f.Sound("stone"), 4);  // played although the stone did no harm
}

TEST_F(SorcererTest, ABombOrBottleTouchingItSparesItButTheBlastDefeatsIt) {
    for (SoldierKind kind : kKinds) {
        // Slots 3 and 6 of prefabBall, by the same offset of one as the stone.
        for (int weapon : {2, 5}) {
            Sorcerer& s = Standing(kind);
            Node* projectile = game.prefabBall[static_cast<size_t>(weapon + 1)]->Spawn(
                s.transform().position() + Vec3{0.3f, 0.2f, 0});
            projectile->GetComponent<Body>()->SetSimulated(false);
            game.playerConfig.EnableThrowBall(false);
            Contact toSorcerer;
            toSorcerer.node = projectile;
            // A contact has two ends. The sorcerer's own handler is tried first and must ignore
            // the projectile; the defeat has to come from the projectile's handler further down.
            s.OnContactBegin(toSorcerer);
            EXPECT_FALSE(Defeated(s)) << projectile->name;
            Contact toProjectile;
            toProjectile.node = &s.node();
            projectile->GetComponent<Ball>()->OnContactBegin(toProjectile);
            EXPECT_TRUE(Defeated(s)) << projectile->name;
            // Longer than the removal takes, so the next round's explosion meets no leftover
            // sorcerer.
            f.t().Seconds(1.3f);
        }
    }
}

TEST_F(SorcererTest, TheFogIsCastOnceAtARandomHeightAndStays) {
    std::vector<float> heights;
    // Odd rounds stand on the right, where the same left-facing sprites are used with flipX set.
    for (int i = 0; i < 6; ++i) {
        Sorcerer& s = Standing(SoldierKind::SorcererFog, i % 2);
        EXPECT_EQ(FogSprite(), nullptr);
        ASSERT_TRUE(f.RunUntil([&] { return FogSprite() != nullptr; }, 2));
        EXPECT_EQ(BodySprite(s), "sorcerer1_magic_l");
        EXPECT_EQ(s.GetComponent<SpriteView>()->flipX, i % 2 == 1);
        Node* fog = f.match.Named("fog(Clone)")[0];
        const Vec3 at = fog->transform.position();
        EXPECT_EQ(at.x, 0);
        EXPECT_GE(at.y, -3.0f);
        EXPECT_LE(at.y, 2.49f);
        heights.push_back(at.y);
        // Long enough for a second cast to show up as another fog or another sound, if there were
        // one.
        f.t().Seconds(4);
        EXPECT_EQ(f.Count("fog(Clone)"), 1);
        EXPECT_EQ(BodySprite(s), "sorcerer1_magic_l");
        EXPECT_EQ(f.Sound("fogmagic"), i + 1);
        Touch(s, ThrownKind::Ball);
        f.t().Seconds(1.3f);
        EXPECT_EQ(f.Count("fog(Clone)"), 0);
    }
    // Fails only if all six heights came out equal, so the test needs no particular random
    // sequence.
    EXPECT_NE(*std::min_element(heights.begin(), heights.end()),
              *std::max_element(heights.begin(), heights.end()));
}

TEST_F(SorcererTest, ASnowballMakesTheFogHalfTransparentUntilTheSlowDownEnds) {
    Sorcerer& s = Casting(SoldierKind::SorcererFog);
    SpriteView* fog = FogSprite();
    ASSERT_NE(fog, nullptr);
    Touch(s, ThrownKind::SnowBall);
    EXPECT_EQ(s.Frozen(), Sorcerer::FrozenStatus::SlowDown);
    EXPECT_FLOAT_EQ(fog->materialColor().a, 0.5f);
    EXPECT_EQ(fog->materialColor().r, 1);
    // The two waits bracket the slow-down: still on after 4.9 s, over by 5.1 s.
    f.t().Seconds(4.9f);
    EXPECT_FLOAT_EQ(fog->materialColor().a, 0.5f);
    f.t().Seconds(0.2f);
    EXPECT_FLOAT_EQ(fog->materialColor().a, 1);
    EXPECT_EQ(s.Frozen(), Sorcerer::FrozenStatus::None);
    EXPECT_EQ(s.GetComponent<SpriteView>()->materialColor(), Color::white());
}

TEST_F(SorcererTest, DefeatFadesTheFogAndRemovesItASecondLater) {
    Sorcerer& s = Casting(SoldierKind::SorcererFog);
    Node* fogRoot = f.match.Named("fog(Clone)")[0];
    Ref<Node> ref(fogRoot);
    Animator* animator = fogRoot->FindInChildren<Animator>();
    f.t().Seconds(1.5f);  // faded in
    EXPECT_FALSE(animator->GetBool("bDisappear"));
    Touch(s, ThrownKind::Ball);
    EXPECT_TRUE(animator->GetBool("bDisappear"));
    EXPECT_EQ(BodySprite(s), "sorcerer1_stand_l");
    f.t().Seconds(0.5f);
    // The fade shows in the sprite's own colour, whereas the slow-down tint is read from the
    // material colour. Halfway through the second, alpha should be somewhere in the middle.
    const float alpha = FogSprite()->color().a;
    EXPECT_GT(alpha, 0.2f);
    EXPECT_LT(alpha, 0.8f);
    f.t().Seconds(0.55f);
    EXPECT_FALSE(ref);
}

TEST_F(SorcererTest, ASlowedFogSorcererCastsOnlyWhenTheLastSlowDownEnds) {
    Sorcerer& s = Standing(SoldierKind::SorcererFog);
    // Each snowball has its own timer of about 5 s. With hits at 0 s and 3 s, the check at 7.8 s
    // finds one still counting, and by 8.2 s both have ended and the fog is there.
    Touch(s, ThrownKind::SnowBall);
    f.t().Seconds(3);
    Touch(s, ThrownKind::SnowBall);
    f.t().Seconds(4.8f);  // the first timer has run out, the second has not
    EXPECT_EQ(s.SnowBallCounter(), 1);
    EXPECT_EQ(FogSprite(), nullptr);
    f.t().Seconds(0.4f);
    EXPECT_NE(FogSprite(), nullptr);
}

TEST_F(SorcererTest, OneDefeatedBeforeCastingLeavesNoFog) {
    Sorcerer& s = Standing(SoldierKind::SorcererFog);
    Touch(s, ThrownKind::Ball);
    // Outlasts both the removal and the delay after which a standing sorcerer would have cast.
    f.t().Seconds(3);
    EXPECT_EQ(f.Count("fog(Clone)"), 0);
    EXPECT_EQ(f.Sound("fogmagic"), 0);
}

TEST_F(SorcererTest, TheWindBlowsFifteenSecondsThenRestsThree) {
    Sorcerer& s = Casting(SoldierKind::SorcererWind);
    auto& wind = static_cast<SorcererWind&>(s);
    Node* ring = wind.objMagicRing.get();
    EXPECT_TRUE(Petals().isPlaying());
    for (int phase = 0; phase < 3; ++phase) {
        // Direction 2 blows towards positive x and 1 towards negative x; the force check below
        // flips the sign accordingly, as either may be drawn.
        const int dir = game.WindDirection();
        ASSERT_TRUE(dir == 1 || dir == 2) << phase;
        EXPECT_TRUE(Zone().enabled());
        EXPECT_GT(dir == 2 ? Zone().Force().x : -Zone().Force().x, 0) << Zone().Force().x;
        EXPECT_NEAR(Zone().Force().y, 0, 1e-4f);
        EXPECT_TRUE(ring->active());
        EXPECT_EQ(BodySprite(s), "sorcerer2_magic");
        EXPECT_EQ(f.Sound("windmagic"), phase + 1);
        // The waits straddle both limits: wind still blowing at 14.8 s, off at 15.1 s, still off
        // at 17.8 s.
        f.t().Seconds(14.8f);
        EXPECT_NE(game.WindDirection(), 0);
        f.t().Seconds(0.3f);
        EXPECT_EQ(game.WindDirection(), 0);
        EXPECT_FALSE(Zone().enabled());
        EXPECT_FALSE(ring->active());
        EXPECT_EQ(BodySprite(s), "sorcerer2_stand");
        f.t().Seconds(2.7f);
        EXPECT_EQ(game.WindDirection(), 0);
        // Stops on the very frame the wind returns, so each phase is timed from its own start and
        // errors do not pile up over the three rounds.
        EXPECT_TRUE(f.RunUntil([&] { return game.WindDirection() != 0; }, 0.3f));
    }
}

TEST_F(SorcererTest, TheRingTurnsOnceAboutTheViewAxisEveryThreeSeconds) {
    Sorcerer& s = Casting(SoldierKind::SorcererWind);
    const MagicRing* ring = s.objSoldier->FindInChildren<MagicRing>();
    ASSERT_NE(ring, nullptr);
    // Follows where the ring's x axis points in the screen plane, as an angle between -180 and 180
    // degrees.
    auto angle = [&] {
        const Vec3 forward = ring->transform().rotation() * Vec3{1, 0, 0};
        return std::atan2(forward.y, forward.x) * Math::Rad2Deg;
    };
    const float before = angle();
    // 0.75 s of a 3 s turn is 90 degrees. The tolerance below leaves room for rounding to whole
    // physics steps.
    const int quarter = static_cast<int>(std::lround(0.75f / Time::stepSeconds));
    f.t().PhysicsSteps(quarter);
    float turned = angle() - before;
    // Undoes the jump at 180 degrees: going from 170 to -100 gives -270, and adding 360 gives 90.
    // A ring turning the other way would read 270 and fail.
    turned += turned < 0 ? 360.f : 0.f;
    EXPECT_NEAR(turned, 90, 2);
}

TEST_F(SorcererTest, ASnowballStopsThePushAtOnceAndItsEndBringsBackOnlyTheArea) {
    Sorcerer& s = Casting(SoldierKind::SorcererWind);
    Node* ball = game.prefabBall[0]->Spawn({0, 0, 0});
    // Without gravity the ball stays at rest unless the wind pushes it, so its x velocity shows
    // whether there was a push.
    ball->GetComponent<Body>()->SetGravityScale(0);
    game.playerConfig.EnableThrowBall(false);
    Touch(s, ThrownKind::SnowBall);
    EXPECT_EQ(game.WindDirection(), 0);
    EXPECT_FALSE(Zone().enabled());
    f.t().Seconds(5.2f);
    // After the slow-down the zone is enabled again while the wind direction stays 0, and it is
    // the direction that goes with the push on the ball.
    EXPECT_TRUE(Zone().enabled());
    EXPECT_EQ(game.WindDirection(), 0);
    EXPECT_NEAR(ball->GetComponent<Body>()->velocity().x, 0, 1e-4f);
    Destroy(ball);
}

TEST_F(SorcererTest, DefeatingTheWindSorcererStopsWindAndPetalsAtOnce) {
    Sorcerer& s = Casting(SoldierKind::SorcererWind);
    ASSERT_NE(game.WindDirection(), 0);
    Touch(s, ThrownKind::Ball);
    EXPECT_TRUE(static_cast<SorcererWind&>(s).IsDead());
    EXPECT_EQ(game.WindDirection(), 0);
    EXPECT_FALSE(Zone().enabled());
    EXPECT_FALSE(Petals().isEmitting());
    EXPECT_FALSE(static_cast<SorcererWind&>(s).objMagicRing->active());
    EXPECT_EQ(BodySprite(s), "sorcerer2_stand");
    // More than a full cycle of 15 s of wind and 3 s of rest, so a surviving timer would have
    // played the sound again.
    f.t().Seconds(20);  // no wind phase comes back
    EXPECT_EQ(f.Sound("windmagic"), 1);
}

TEST_F(SorcererTest, TheThirdSnowballInASeriesDefeatsAnySorcerer) {
    for (SoldierKind kind : kKinds) {
        Sorcerer& s = Standing(kind);
        // The hits fall at 0, 1 and 2 s, well within the 5 s a slow-down lasts, so none has
        // expired when the third arrives.
        for (int i = 0; i < 2; ++i) {
            Touch(s, ThrownKind::SnowBall);
            f.t().Seconds(1);
        }
        EXPECT_FALSE(Defeated(s));
        EXPECT_EQ(s.Frozen(), Sorcerer::FrozenStatus::SlowDown);
        Touch(s, ThrownKind::SnowBall);
        EXPECT_TRUE(Defeated(s));
        EXPECT_EQ(s.Frozen(), Sorcerer::FrozenStatus::Freeze);
        f.t().Seconds(1.3f);
    }
}

TEST_F(SorcererTest, OneDefeatInFiveDropsAGoldGem) {
    constexpr int kDefeats = 600;
    // Die is called directly, which skips the walk-in during which hits do nothing.
    for (int i = 0; i < kDefeats; ++i)
        Spawn(SoldierKind::SorcererFog).Die();
    f.t().Frames(1);
    const int gold = f.Count("goldgem(Clone)");
    // Each defeat drops exactly one gem, gold or plain.
    EXPECT_EQ(gold + f.Count("gem(Clone)"), kDefeats);
    // About 120 of 600 are expected, and 90 to 150 pass: roughly three standard deviations, so an
    // unlucky run is rare but possible.
    EXPECT_NEAR(static_cast<float>(gold) / kDefeats, 0.2f, 0.05f);
    // Adds up five sounds, hit0 to hit4, which together should be heard in about 500 of the 600
    // defeats.
    int hits = 0;
    for (int i = 0; i < 5; ++i)
        hits += f.Sound("hit" + std::to_string(i));
    EXPECT_NEAR(static_cast<float>(hits) / kDefeats, 5.f / 6.f, 0.05f);
}

namespace {
// The match scene with the real enemies and a campaign of one long wave that keeps two
// sorcerers of both kinds up and no soldier.
class SorcererSpawnTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's files.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("crownkeep_sorcerers_" + std::to_string(::getpid()));
    TestEngine t;
    GameSceneContext ctx;

    SorcererSpawnTest() {
        std::filesystem::create_directories(root / "data");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the scene reads it.
        std::ofstream(root / "data" / "battleconfig.xml")
            << "<BattleConfig><WaveTime><item>600</item></WaveTime><WaveDatas><WaveData>"
               "<WaveID>0</WaveID><SoldierCount>0</SoldierCount><Soldiers><item>0</item>"
               "</Soldiers><SorcererCount>2</SorcererCount><Sorcerers><item>6</item>"
               "<item>7</item></Sorcerers><IsCharge>0</IsCharge></WaveData></WaveDatas>"
               "</BattleConfig>";
        // The resource and preference folders have to be set before the scene loads, since its
        // builders read from them.
        Resources::SetRoots(root.string());
        KeyValueStore::SetDirectory((root / "prefs").string());
        KeyValueStore::Close();
        // The builder captures this fixture and fills its ctx, so the scene must not be loaded
        // after the fixture is gone.
        Scenes::Register("SorcererSpawn", [this] {
            GameScenes::BuildPersistentServices();
            BattlefieldBuilder::Build(ctx);
            ArcadeBuilder::Build(ctx);  // starts the match: no finished match is stored
            EnemiesBuilder::Build(ctx);
        });
        t.LoadSceneNow("SorcererSpawn");
        t.Frames(1);
    }
    ~SorcererSpawnTest() override {
        Resources::SetRoots("");
        KeyValueStore::Close();
        std::filesystem::remove_all(root);
    }
    static std::vector<Sorcerer*> Alive() {
        std::vector<Sorcerer*> out;
        // The tag can also find nodes that are not sorcerers or that are already being destroyed;
        // both are left out.
        for (Node* body : Node::FindTagged("Soldier"))
            if (auto* s = body->GetComponent<Sorcerer>(); s && !body->IsDestroying())
                out.push_back(s);
        return out;
    }
    // Counts 60 frames to the second and checks the condition before each one, so it returns at
    // once if it already holds. Running out of time is not reported; callers have to assert the
    // result themselves.
    void Run(float fSeconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(fSeconds * 60) && !done(); ++i)
            t.Frames(1);
    }
};
}  // namespace

TEST_F(SorcererSpawnTest, ARemovedSorcererFreesItsPlaceAtOnceAndStopsCountingLater) {
    SoldierManager& manager = *ctx.soldierManager;
    Run(3, [&] { return Alive().size() == 2; });
    ASSERT_EQ(Alive().size(), 2u);
    EXPECT_EQ(manager.SorcererCount(), 2);
    EXPECT_TRUE(manager.SorcererPosTaken(0));
    EXPECT_TRUE(manager.SorcererPosTaken(1));
    EXPECT_EQ(Alive()[0]->Direction() + Alive()[1]->Direction(), 3);  // one on each side

    // Defeat the wind sorcerer (the spawner lets one live at a time) once it stands.
    std::vector<Sorcerer*> alive = Alive();
    Sorcerer* wind = dynamic_cast<SorcererWind*>(alive[0]) ? alive[0] : alive[1];
    ASSERT_NE(dynamic_cast<SorcererWind*>(wind), nullptr);
    EXPECT_TRUE(manager.SorcererWindExist());
    // Turns direction 1 or 2 into place 0 or 1, as SorcererPosTaken expects.
    const int side = wind->Direction() - 1;
    Run(3, [&] { return wind->CanBeAttacked(); });
    Ref<Node> windRoot(wind->objSoldier);
    wind->OnHit(1);
    Run(2, [&] { return !windRoot; });
    ASSERT_FALSE(windRoot);
    // The place and the wind flag are released with the node, but the count holds at 2, which
    // keeps a replacement from coming straight away.
    EXPECT_FALSE(manager.SorcererPosTaken(side));
    EXPECT_FALSE(manager.SorcererWindExist());
    EXPECT_EQ(manager.SorcererCount(), 2);

    // 5 to 9 whole seconds later the count drops and a new sorcerer takes the free place.
    float waited = 0;
    // The limit of 10 s ends the loop if the count never drops; the upper bound below then fails.
    while (manager.SorcererCount() == 2 && waited < 10) {
        t.Frames(1);
        waited += TestEngine::kFrame;
    }
    // The margin of 0.05 s, about three frames, allows for the wait being measured in whole
    // frames.
    EXPECT_GE(waited, 4.95f);
    EXPECT_LE(waited, 9.05f);
    Run(1.5f, [&] { return Alive().size() == 2; });
    ASSERT_EQ(Alive().size(), 2u);
    EXPECT_EQ(manager.SorcererCount(), 2);
    // The other sorcerer still holds its side, so the newcomer has to be on the one that was
    // freed.
    EXPECT_TRUE(manager.SorcererPosTaken(side));
}

TEST_F(SorcererSpawnTest, TheFogHidesPartOfTheFieldAndTheWindCarriesThePetals) {
    // Both spells must be active in the same frame, as the picture below is meant to show them
    // together.
    Run(12, [&] { return Node::Find("fog(Clone)") && ctx.mainGame->WindDirection() != 0; });
    Node* fog = Node::Find("fog(Clone)");
    ASSERT_NE(fog, nullptr);
    ASSERT_NE(ctx.mainGame->WindDirection(), 0);
    t.Seconds(2);  // faded in; petals on their way down

    const std::filesystem::path shotFile = root / "sorcerers.png";
    FrameCapture shot = FrameCapture::Take(t.engine(), shotFile);
    ASSERT_FALSE(shot.empty());
    // The fog's middle band is pale and even: the tower and the sky behind it do not show.
    const Vec2 centre = ctx.gameCamera->WorldToScreen(fog->transform.position()).xy();
    const FrameCapture::Rgb mid = shot.At(static_cast<int>(centre.x), static_cast<int>(centre.y));
    // An average above 200 of 255 per channel counts as pale.
    EXPECT_GT(mid.r + mid.g + mid.b, 3 * 200);
    // A second point at the same height, 1.2 units left of the middle, must have nearly the same
    // colour, which it would not if the background showed through.
    const Vec2 left = ctx.gameCamera->WorldToScreen(Vec2{-1.2f, fog->transform.position().y}).xy();
    EXPECT_TRUE(shot.At(static_cast<int>(left.x), static_cast<int>(left.y)).Near(mid, 30));

    // Petals drift with the wind.
    const ParticleSystem& petals = *ctx.windSimulator->m_petalSystem;
    // Also keeps the average below from dividing by zero.
    ASSERT_GT(petals.particleCount(), 5);
    float vx = 0;
    for (const ParticleSystem::Particle& p : petals.particles())
        vx += p.velocity.x;
    vx /= static_cast<float>(petals.particleCount());
    // Mirrored for direction 1, so the mean drift must be over 0.5 along the wind whichever way it
    // blows.
    EXPECT_GT(ctx.mainGame->WindDirection() == 2 ? vx : -vx, 0.5f);
}
