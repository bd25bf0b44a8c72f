// Cost of a physics step of a busy match, with 10, 50, 200 and 1000 climbing soldiers, through the
// engine (game objects, colliders, rigid bodies, transform sync and contact reports) against a bare
// Box2D world holding the same bodies, moved and stepped the same way. Prints both, their ratio
// and each side's median and tails.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchFigures.h"
#include "platform/Platform.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"

namespace {
constexpr float kDt = 0.02f;
constexpr int kSteps = 3000;  // one minute of play per run
// Ten balls over a life of 150 steps put their throws 15 steps apart; eleven pieces with one
// thrown every 40 steps bring each piece round again after 440 steps, or 8.8 s.
constexpr int kBalls = 10, kGems = 10, kPieces = 11;
// Climbing soldiers in the run being measured.
int g_soldiers = 20;
constexpr int kBallLife = 150;   // steps before a ball is thrown again
constexpr int kPieceEvery = 40;  // steps between two pieces thrown again
// Units per second: 0.0248 a step, so a soldier covers the 7 units of the climb in about 282
// steps.
constexpr float kClimbSpeed = 1.24f;

// The layout both worlds share.
struct Box {
    // The position is the centre and the size the full extent: the floor at y -5 with height 1 has
    // its top at -4.5. The bare world halves the size for its corner points.
    Vec2 pos, size;
    bool bTrigger;
};
const Box kScenery[] = {
    {{0, -5}, {12, 1}, false},           // floor
    {{-2.6f, -0.5f}, {0.4f, 8}, false},  // tower sides
    {{2.6f, -0.5f}, {0.4f, 8}, false},
    {{-1.5f, -1}, {1, 0.2f}, false},  // ledges
    {{1.5f, 0}, {1, 0.2f}, false},
    {{-1, 1.5f}, {1, 0.2f}, false},
    {{1, 2.5f}, {1, 0.2f}, false},
    {{-4, 0}, {1, 12}, true},  // walls removing what leaves the field
    {{4, 0}, {1, 12}, true},
};
// Convex, with six corners, which stays within Box2D's default limit of eight vertices to a
// polygon.
const std::vector<Vec2> kSoldierOutline{{-0.2f, -0.35f}, {0.2f, -0.35f},  {0.25f, 0},
                                        {0.15f, 0.35f},  {-0.15f, 0.35f}, {-0.25f, 0}};
const std::vector<Vec2> kPieceOutline{
    {-0.1f, -0.06f}, {0.1f, -0.06f}, {0.08f, 0.06f}, {-0.08f, 0.06f}};

// Same numbers in both worlds.
struct Lcg {
    // Each match owns one generator with the same start value. The throws agree only while both
    // Step methods draw the same number of values in the same order.
    uint32_t s = 12345;
    // The state wraps modulo 2^32; its upper 24 bits, which a float holds exactly, become a
    // fraction from 0 to just under 1 that is then stretched over lo to hi.
    float Next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

// Four columns at x -1.5, -0.5, 0.5 and 1.5, each soldier 0.35 higher than the one before: soldier
// 5 starts at (-0.5, -1.75). The height is not wrapped here, so soldier 999 starts at about 346
// until step 0 brings it into the tower.
Vec2 SoldierStart(int i) {
    return {-1.5f + static_cast<float>(i % 4), -3.5f + 0.35f * static_cast<float>(i)};
}
// Computed from the step number instead of added up, so both worlds get the same height. It wraps
// into -3.5 to 3.5: soldier 5 at step 250 has climbed 6.2 to 4.45, and 7.95 modulo 7 is 0.95,
// which gives -2.55. Starts are never below -3.5, so fmod gets no negative value.
float SoldierY(Vec2 start, int iStep) {
    const float y = start.y + kClimbSpeed * kDt * static_cast<float>(iStep);
    return -3.5f + std::fmod(y + 3.5f, 7.f);
}
Vec2 GemPos(int i) {
    return {-2 + 0.4f * static_cast<float>(i), -4.3f + 0.3f * static_cast<float>(i % 3)};
}

// What the game's behaviours would do with the reports: count them.
int g_iReports = 0;
// Sits on soldiers, gems and balls, not on scenery or pieces. It counts callbacks received, while
// the bare side counts contacts, so the two totals need not be equal.
class Counter : public Behaviour {
public:
    void OnContactBegin(const Contact&) override { ++g_iReports; }
    void OnContactStay(const Contact&) override { ++g_iReports; }
    void OnContactEnd(const Contact&) override { ++g_iReports; }
    void OnAreaEnter(Collider&) override { ++g_iReports; }
};

// ---- through the engine ------------------------------------------------------------------

struct EngineMatch {
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
    // Only the nodes that Step moves are kept; scenery and gems stay where the constructor puts
    // them.
    std::vector<Node*> soldiers, balls, pieces;
    Lcg rng;

    EngineMatch() {
        Log::SetEcho(false);
        engine = Platform::CreateEngine({});
        physics = engine->GetSystem<PhysicsWorld>();
        for (const Box& b : kScenery) {
            Node* go = Node::Create("scenery");
            go->transform.SetPosition(b.pos);
            go->AddComponent<BoxCollider>(b.size)->SetIsTrigger(b.bTrigger);
        }
        for (int i = 0; i < g_soldiers; ++i) {
            Node* root = Node::Create("soldier");
            root->transform.SetPosition(SoldierStart(i));
            // The collider sits on a child while Step moves the root, so each move has to reach
            // the collider through the parent's transform. That is part of the cost being
            // measured; the bare world has a single body here.
            Node* body = Node::Create("body", &root->transform);
            body->tag = "Soldier";
            body->AddComponent<PolygonCollider>(kSoldierOutline);
            body->AddComponent<Counter>();
            soldiers.push_back(root);
        }
        for (int i = 0; i < kGems; ++i) {
            Node* root = Node::Create("gem");
            root->transform.SetPosition(GemPos(i));
            Node* gem = Node::Create("gemBody", &root->transform);
            gem->AddComponent<CircleCollider>(0.15f)->SetIsTrigger(true);
            gem->AddComponent<Counter>();
        }
        for (int i = 0; i < kBalls; ++i) {
            Node* ball = Node::Create("ball(Clone)");
            ball->tag = "Ball";
            ball->transform.SetPosition({0, 3.5f});
            ball->AddComponent<CircleCollider>(0.2f);
            auto* rb = ball->AddComponent<Body>();
            // Keeps resting balls in the simulation, matching SetSleepingAllowed(false) in the
            // bare world. Pieces keep the default on both sides.
            rb->SetSleepMode(SleepMode::NeverSleep);
            ball->AddComponent<Counter>();
            balls.push_back(ball);
        }
        for (int i = 0; i < kPieces; ++i) {
            Node* piece = Node::Create("piece");
            piece->transform.SetPosition({-1 + 0.2f * static_cast<float>(i), 3.6f});
            piece->AddComponent<PolygonCollider>(kPieceOutline);
            piece->AddComponent<Body>()->SetMass(0.2f);
            pieces.push_back(piece);
        }
    }

    // Must make the same moves and throws as BareMatch::Step, in the same order, or the two sides
    // no longer do the same work. Moves come before the physics step so that it sees them.
    void Step(int iStep) {
        for (int i = 0; i < g_soldiers; ++i) {
            const Vec2 start = SoldierStart(i);
            soldiers[static_cast<size_t>(i)]->transform.SetPosition(
                {start.x, SoldierY(start, iStep), 0});
        }
        // The offset of 15 steps per ball spreads the throws: ball 0 goes at steps 0 and 150, ball
        // 9 first at step 15 and ball 1 first at step 135.
        for (int i = 0; i < kBalls; ++i)
            if ((iStep + i * kBallLife / kBalls) % kBallLife == 0) {
                Node* ball = balls[static_cast<size_t>(i)];
                ball->transform.SetPosition({0, 3.5f, 0});
                auto* rb = ball->GetComponent<Body>();
                // Values in a braced list are evaluated left to right, so x is drawn before y, as
                // in the bare world.
                rb->SetVelocity({rng.Next(-4, 4), rng.Next(-2, 4)});
                rb->SetAngularVelocity(-45);
            }
        if (iStep % kPieceEvery == 0) {
            // Pieces take turns: step 400 throws piece 10, step 440 piece 0 again.
            Node* piece = pieces[static_cast<size_t>(iStep / kPieceEvery % kPieces)];
            piece->transform.SetPosition({0, 3.6f, 0});
            piece->GetComponent<Body>()->SetVelocity({rng.Next(-1, 1), 1});
        }
        // Calls the physics system directly, so no whole engine frame is timed.
        physics->OnPhysicsStep(kDt);
    }
};

// ---- bare Box2D --------------------------------------------------------------------------

// Counts what the engine turns into reports: begins, ends and awake touching pairs.
class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++g_iReports; }
    void EndContact(b2Contact*) override { ++g_iReports; }
};

struct BareMatch {
    b2World world{b2Vec2(0, -9.81f)};
    CountingListener listener;
    std::vector<b2Body*> soldiers, balls, pieces;
    Lcg rng;

    // The world owns the body it returns and frees it when it is destroyed. Damping has no effect
    // on the static bodies.
    b2Body* Add(b2BodyType type, Vec2 pos) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(pos.x, pos.y);
        def.angularDamping = 0.05f;
        return world.CreateBody(&def);
    }
    static void AddPolygon(b2Body* body, const std::vector<Vec2>& outline, bool bTrigger) {
        std::vector<b2Vec2> v;
        for (Vec2 p : outline)
            v.emplace_back(p.x, p.y);
        b2PolygonShape shape;
        shape.Set(v.data(), static_cast<int32>(v.size()));
        AddFixture(body, shape, bTrigger);
    }
    static void AddCircle(b2Body* body, float fRadius, bool bTrigger) {
        b2CircleShape shape;
        shape.m_radius = fRadius;
        AddFixture(body, shape, bTrigger);
    }
    // CreateFixture copies the shape, so the callers' local shapes may end with their functions.
    static void AddFixture(b2Body* body, const b2Shape& shape, bool bTrigger) {
        b2FixtureDef def;
        def.shape = &shape;
        // A density above zero gives dynamic bodies a mass from their area, which SetMass then
        // divides by.
        def.density = 1;
        def.friction = 0.4f;
        def.isSensor = bTrigger;
        body->CreateFixture(&def);
    }
    // Scales the rotational inertia by the same factor as the mass, as if the density had changed.
    // A ball of radius 0.2 weighs about 0.126 at density 1, so mass 1 multiplies both by about 8.
    // Call it after the fixture is added: adding one recomputes the mass and would undo this.
    static void SetMass(b2Body* body, float fMass) {
        b2MassData md;
        body->GetMassData(&md);
        md.I *= fMass / md.mass;
        md.mass = fMass;
        body->SetMassData(&md);
    }

    BareMatch() {
        world.SetContactListener(&listener);
        for (const Box& b : kScenery) {
            const Vec2 h = b.size * 0.5f;
            AddPolygon(Add(b2_staticBody, b.pos),
                       {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, b.bTrigger);
        }
        for (int i = 0; i < g_soldiers; ++i) {
            // Static although it is moved at each step. Box2D makes no contact between two bodies
            // unless one is dynamic, so soldiers touch neither each other nor the gems, only balls
            // and pieces.
            soldiers.push_back(Add(b2_staticBody, SoldierStart(i)));
            AddPolygon(soldiers.back(), kSoldierOutline, false);
        }
        for (int i = 0; i < kGems; ++i)
            AddCircle(Add(b2_staticBody, GemPos(i)), 0.15f, true);
        for (int i = 0; i < kBalls; ++i) {
            balls.push_back(Add(b2_dynamicBody, {0, 3.5f}));
            AddCircle(balls.back(), 0.2f, false);
            SetMass(balls.back(), 1);
            balls.back()->SetSleepingAllowed(false);
        }
        for (int i = 0; i < kPieces; ++i) {
            pieces.push_back(Add(b2_dynamicBody, {-1 + 0.2f * static_cast<float>(i), 3.6f}));
            AddPolygon(pieces.back(), kPieceOutline, false);
            SetMass(pieces.back(), 0.2f);
        }
    }

    void Step(int iStep) {
        for (int i = 0; i < g_soldiers; ++i) {
            const Vec2 start = SoldierStart(i);
            soldiers[static_cast<size_t>(i)]->SetTransform({start.x, SoldierY(start, iStep)}, 0);
        }
        for (int i = 0; i < kBalls; ++i)
            if ((iStep + i * kBallLife / kBalls) % kBallLife == 0) {
                b2Body* ball = balls[static_cast<size_t>(i)];
                // Keeps the angle, since the engine side sets only the position.
                ball->SetTransform({0, 3.5f}, ball->GetAngle());
                // Separate declarators fix the order of the draws, x first; as two function
                // arguments the order would be unspecified.
                const float vx = rng.Next(-4, 4), vy = rng.Next(-2, 4);
                ball->SetLinearVelocity({vx, vy});
                // Box2D takes radians per second; 45 degrees is about 0.785.
                ball->SetAngularVelocity(-45 * b2_pi / 180);
            }
        if (iStep % kPieceEvery == 0) {
            b2Body* piece = pieces[static_cast<size_t>(iStep / kPieceEvery % kPieces)];
            piece->SetTransform({0, 3.6f}, piece->GetAngle());
            piece->SetLinearVelocity({rng.Next(-1, 1), 1});
            // Pieces may have fallen asleep since their last throw, and a sleeping body is not
            // simulated.
            piece->SetAwake(true);
        }
        // Eight velocity and three position iterations. The contact walk after it must follow the
        // step to see its results, and it counts towards the bare side's time.
        world.Step(kDt, 8, 3);
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching() &&
                (c->GetFixtureA()->GetBody()->IsAwake() || c->GetFixtureB()->GetBody()->IsAwake()))
                ++g_iReports;
    }
};

using Clock = std::chrono::steady_clock;

// How often this thread has been switched out so far.
long Switches() {
    // RUSAGE_THREAD is Linux only and covers the calling thread alone. Voluntary and forced
    // switches are added together.
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

double Us(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// The step below which the fraction q of steps took less time (q = 1: the slowest).
double Quantile(std::vector<double> v, double q) {
    // Sorts its own copy, because the caller's samples are in step order and are used again for
    // the other quantiles.
    std::sort(v.begin(), v.end());
    // Nearest rank, without interpolation: for five values, q 0.5 gives rank 3, the third
    // smallest, and q 1 the fifth. The lower clamp turns rank 0 into 1 for q 0. The list must not
    // be empty.
    const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return sum / static_cast<double>(v.size());
}

struct Figure {
    int soldiers;
    // Filled in pairs, so the same index is the same step in both.
    std::vector<double> engineUs, bareUs;  // each counted step
    int droppedSteps;
};
std::vector<Figure> g_figures;

// Both worlds advance in lockstep, each step timed on the monotonic clock (read without a
// system call, unlike this thread's processor clock, whose cost would be added to both sides
// alike and flatter the ratio); the side that steps first alternates, so that neither always
// finds the caches warmed by the other.
void BM_MatchStep(benchmark::State& state) {
    // Set before either match is built, because both constructors and both Step methods read it.
    g_soldiers = static_cast<int>(state.range(0));
    Figure f{g_soldiers, {}, {}, 0};
    int engineReports = 0, bareReports = 0;
    for (auto _ : state) {
        // Fresh worlds for each iteration, so both restart from step 0 and the same random state.
        // Building them falls in the library's own timing but not in the step times below.
        auto engine = std::make_unique<EngineMatch>();
        auto bare = std::make_unique<BareMatch>();
        for (int i = 0; i < kSteps; ++i) {
            double engineUs = 0, bareUs = 0;
            auto stepEngine = [&] {
                // Both sides share this counter, so each clears it before its step and adds it to
                // its own total after the clock has been read.
                g_iReports = 0;
                const auto t0 = Clock::now();
                engine->Step(i);
                engineUs = Us(t0, Clock::now());
                engineReports += g_iReports;
            };
            auto stepBare = [&] {
                g_iReports = 0;
                const auto t0 = Clock::now();
                bare->Step(i);
                bareUs = Us(t0, Clock::now());
                bareReports += g_iReports;
            };
            const long switches = Switches();
            if (i % 2 == 0) {
                stepEngine();
                stepBare();
            } else {
                stepBare();
                stepEngine();
            }
            // A step during which the thread was switched out is left out on both sides.
            if (Switches() != switches) {
                // Only the times are dropped: both worlds have already advanced, so they stay in
                // lockstep, and the step's reports remain in the totals.
                ++f.droppedSteps;
                continue;
            }
            f.engineUs.push_back(engineUs);
            f.bareUs.push_back(bareUs);
        }
    }
    state.counters["engine_us"] = Mean(f.engineUs);
    state.counters["bare_us"] = Mean(f.bareUs);
    // A ratio of mean times, not a mean of each step's ratio, so slow steps weigh by their length.
    state.counters["ratio"] = Mean(f.engineUs) / Mean(f.bareUs);
    state.counters["engine_reports"] = static_cast<double>(engineReports);
    state.counters["bare_events"] = static_cast<double>(bareReports);
    g_figures.push_back(std::move(f));
}
BENCHMARK(BM_MatchStep)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // One entry for each run of BM_MatchStep, so a benchmark filter on the command line shortens
    // this list.
    for (const Figure& f : g_figures) {
        const double engine = Mean(f.engineUs), bare = Mean(f.bareUs);
        std::printf(
            "physics step with %d climbing soldiers (%d steps left out for a switch of thread): "
            "engine %.1f us, bare Box2D %.1f us, ratio %.2f\n",
            f.soldiers, f.droppedSteps, engine, bare, engine / bare);
        std::printf("  step tails (us)    median      p90      p99      max\n");
        for (const auto* side : {&f.engineUs, &f.bareUs})
            std::printf("  %-15s %9.1f %8.1f %8.1f %8.1f\n",
                        side == &f.engineUs ? "engine" : "bare Box2D", Quantile(*side, 0.5),
                        Quantile(*side, 0.9), Quantile(*side, 0.99), Quantile(*side, 1));
        // Only the largest load is recorded as a figure; the smaller ones are just printed.
        if (f.soldiers == 1000) {
            BenchFigures::Record("physics_ratio_1000", engine / bare, "x", "bare_box2d_step_us",
                                 bare, engine / bare);
            BenchFigures::Record("physics_1000_step_p99_us", Quantile(f.engineUs, 0.99), "us",
                                 "bare_box2d_1000_step_p99_us", Quantile(f.bareUs, 0.99));
        }
    }
    benchmark::Shutdown();
    return 0;
}
