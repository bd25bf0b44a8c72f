// The engine's physics step against a bare Box2D step of the same bodies, at the busiest
// moment of a real match and across a whole one. A first run of the match finds the frame
// with the most bodies in the world; each measured run plays the same seed to that frame
// (or, for the whole match, every few seconds of it) and, right after a physics step, copies
// every live collider and rigid body into a bare Box2D world (shape pieces, pose, velocities,
// mass, material, sensors, sleep). For the next half second of match time the match plays on,
// the game's code running between steps, and each engine step is followed by a step of the
// copy: bodies the match removes leave the copy too, static ones it moves or reshapes move or
// change in both. The engine's step is the physics service's whole step: transforms pushed
// in, the Box2D step, poses written back and the contact reports sent to the game's behaviours.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/BenchMatch.h"
#include "platform/core/Engine.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Node.h"
#include "platform/physics/Affine2D.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
constexpr uint64_t kSeed = 1;
constexpr float kDt = 0.02f;
constexpr int kSteps = 25;  // half a second of match time in each window

using Clock = std::chrono::steady_clock;

PhysicsWorld& PhysicsOf(BenchMatch& match) {
    return *match.engine().GetSystem<PhysicsWorld>();
}

// Counts what the engine turns into reports: begins, ends and awake touching pairs.
int g_iEvents = 0;
class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++g_iEvents; }
    void EndContact(b2Contact*) override { ++g_iEvents; }
};

// Wakes every body but one whose shapes a query box reaches.
class Waker : public b2QueryCallback {
public:
    const b2Body* self = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody() != self)
            f->GetBody()->SetAwake(true);
        return true;
    }
};

// The match's bodies, copied into a world of their own. Between steps the game moves and
// reshapes static bodies (soldiers climbing and swaying, gates opening): the copy is given the
// same moves, worked out from the engine's transforms outside the timed part, and makes the
// same Box2D calls for them inside it (reshaped fixtures refitted, bodies set to their pose).
// Box2D does not wake a sleeping body that a static or kinematic one is moved into; the game's
// rules need it woken, so the copy wakes it as any program on Box2D would have to: what such a
// body touches, and when some body sleeps, what its shapes reach after a move of more than
// half the broad phase's margin or a reshape. Without that the copy would let bodies sleep
// that the match has awake, and simulate less than the engine does.
class BareCopy {
public:
    explicit BareCopy(const Engine& engine)
        : m_world(b2Vec2(Physics::gravity.x, Physics::gravity.y)) {
        m_world.SetContactListener(&m_listener);
        std::map<const Node*, size_t> bodies;  // owner to source
        for (const auto& obj : engine.Objects()) {
            if (obj->IsDestroying() || !obj->activeInTree())
                continue;
            for (const Collider* c : obj->GetComponents<Collider>()) {
                if (!c->enabled())
                    continue;
                const Body* rb = c->body();
                if (rb && (!rb->enabled() || !rb->simulated()))
                    continue;
                const Node* owner = rb ? &rb->node() : &c->node();
                auto [it, bNew] = bodies.try_emplace(owner, m_sources.size());
                if (bNew)
                    m_sources.push_back({CreateBody(rb, *owner), c, owner, {}});
                Source& source = m_sources[it->second];
                Part part{c, {}, {}};
                part.pieces = PiecesIn(source.body->GetTransform(), *c);
                AddFixtures(*source.body, *c, part);
                source.parts.push_back(std::move(part));
            }
        }
        for (Source& s : m_sources) {
            const Body* rb = s.first->body();
            if (rb && s.body->GetType() == b2_dynamicBody) {
                b2MassData md;
                s.body->ResetMassData();
                s.body->GetMassData(&md);
                md.I *= md.mass > 0 ? rb->mass() / md.mass : 1;
                md.mass = rb->mass();
                s.body->SetMassData(&md);
            }
        }
    }

    int BodyCount() const { return m_world.GetBodyCount(); }
    int64_t moves() const { return m_moves; }
    int64_t reshapes() const { return m_reshapes; }

    // Bodies whose objects the match has removed or switched off leave this world too.
    void FollowRemovals() {
        std::erase_if(m_sources, [&](const Source& s) {
            const Collider* c = s.first.get();
            if (c && c->enabled() && c->node().activeInTree() && !c->node().IsDestroying())
                return false;
            m_world.DestroyBody(s.body);
            return true;
        });
    }

    // Untimed: where the engine has put each static body and its shapes since the last step.
    void PlanMoves() {
        m_plan.clear();
        for (Source& s : m_sources) {
            if (s.body->GetType() == b2_dynamicBody)
                continue;
            const Affine2D pose = Affine2D::WorldOf(s.owner->transform);
            const float angle = pose.Angle();
            const b2Transform target(b2Vec2(pose.t.x, pose.t.y), b2Rot(angle));
            const b2Vec2 now = s.body->GetPosition();
            Move move{&s, target.p, angle, false, false};
            const bool bMoved =
                target.p.x != now.x || target.p.y != now.y || angle != s.body->GetAngle();
            float reach = 0;
            for (Part& part : s.parts) {
                if (!part.collider)
                    continue;
                std::vector<ShapePiece> pieces = PiecesIn(target, *part.collider);
                if (!SamePieces(pieces, part.pieces)) {
                    part.pieces = std::move(pieces);
                    move.bReshape = true;
                }
                for (const ShapePiece& piece : part.pieces)
                    reach = std::max(reach, Reach(piece));
            }
            // A body gliding by less than half the margin meets nothing it has no contact with.
            const float moved =
                (target.p - now).Length() + std::fabs(angle - s.body->GetAngle()) * reach;
            move.bSearch = move.bReshape || moved >= 0.5f * b2_aabbExtension;
            if (bMoved || move.bReshape)
                m_plan.push_back(move);
        }
    }

    // Timed: the planned moves, the step, and a pass over the touching pairs standing for the
    // engine's stay reports.
    void Step() {
        const bool bAnyAsleep = !m_plan.empty() && AnyAsleep();
        for (const Move& m : m_plan) {
            b2Body& body = *m.source->body;
            if (m.bReshape) {
                for (Part& part : m.source->parts)
                    Reshape(body, part);
                ++m_reshapes;
            }
            body.SetTransform(m.position, m.angle);
            body.SetAwake(true);
            for (b2ContactEdge* e = body.GetContactList(); e; e = e->next)
                e->other->SetAwake(true);
            if (bAnyAsleep && m.bSearch)
                WakeReached(body);
            ++m_moves;
        }
        m_world.Step(kDt, 8, 3);
        for (b2Contact* c = m_world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching() &&
                (c->GetFixtureA()->GetBody()->IsAwake() || c->GetFixtureB()->GetBody()->IsAwake()))
                ++g_iEvents;
    }

private:
    // One collider's fixtures on a body, with its pieces in the body's frame.
    struct Part {
        Ref<const Collider> collider;
        std::vector<b2Fixture*> fixtures;
        std::vector<ShapePiece> pieces;
    };
    // A body and its colliders; when the first of them goes, the body goes.
    struct Source {
        b2Body* body;
        Ref<const Collider> first;
        const Node* owner;
        std::vector<Part> parts;
    };
    struct Move {
        Source* source;
        b2Vec2 position;
        float angle;
        bool bReshape;
        bool bSearch;  // far enough, or reshaped, to reach a body it has no contact with
    };

    bool AnyAsleep() const {
        for (const b2Body* b = m_world.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody && b->IsEnabled() && !b->IsAwake())
                return true;
        return false;
    }

    void WakeReached(const b2Body& body) {
        m_waker.self = &body;
        for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
            m_world.QueryAABB(&m_waker, box);
        }
    }

    // The farthest point of a piece from the body's origin.
    static float Reach(const ShapePiece& piece) {
        if (piece.bCircle)
            return piece.center.Magnitude() + piece.radius;
        float farthest = 0;
        for (int i = 0; i < piece.count; ++i)
            farthest = std::max(farthest, piece.vertices[static_cast<size_t>(i)].SqrMagnitude());
        return std::sqrt(farthest);
    }

    static b2BodyType TypeOf(BodyType t) {
        switch (t) {
            case BodyType::Dynamic:
                return b2_dynamicBody;
            case BodyType::Kinematic:
                return b2_kinematicBody;
            case BodyType::Static:
                break;
        }
        return b2_staticBody;
    }

    // A static collider without a body gets one at its object's pose.
    b2Body* CreateBody(const Body* rb, const Node& owner) {
        b2BodyDef def;
        def.type = b2_staticBody;
        if (rb) {
            def.type = TypeOf(rb->bodyType());
            def.position.Set(rb->position().x, rb->position().y);
            def.angle = rb->rotation() * Math::Deg2Rad;
            def.linearVelocity.Set(rb->velocity().x, rb->velocity().y);
            def.angularVelocity = rb->angularVelocity() * Math::Deg2Rad;
            def.linearDamping = rb->drag();
            def.angularDamping = rb->angularDrag();
            def.gravityScale = rb->gravityScale();
            def.allowSleep = rb->sleepMode() != SleepMode::NeverSleep;
            def.awake = !rb->IsAsleep();
            def.bullet = rb->collisionDetection() == ContactDetection::Continuous;
        } else {
            const Affine2D pose = Affine2D::WorldOf(owner.transform);
            def.position.Set(pose.t.x, pose.t.y);
            def.angle = pose.Angle();
        }
        return m_world.CreateBody(&def);
    }

    // The collider's pieces where the game has put them, in the frame of a body at `frame`.
    static std::vector<ShapePiece> PiecesIn(const b2Transform& frame, const Collider& c) {
        std::vector<ShapePiece> pieces;
        c.WorldPieces(pieces);
        auto local = [&](Vec2 w) {
            const b2Vec2 v = b2MulT(frame, b2Vec2(w.x, w.y));
            return Vec2{v.x, v.y};
        };
        for (ShapePiece& piece : pieces) {
            piece.center = local(piece.center);
            for (int i = 0; i < piece.count; ++i)
                piece.vertices[static_cast<size_t>(i)] =
                    local(piece.vertices[static_cast<size_t>(i)]);
        }
        return pieces;
    }

    static bool SamePieces(const std::vector<ShapePiece>& a, const std::vector<ShapePiece>& b) {
        return std::equal(
            a.begin(), a.end(), b.begin(), b.end(), [](const ShapePiece& p, const ShapePiece& q) {
                return p.bCircle == q.bCircle && p.center == q.center && p.radius == q.radius &&
                       p.count == q.count && p.vertices == q.vertices;
            });
    }

    static void SetShape(b2Shape& shape, const ShapePiece& piece) {
        if (piece.bCircle) {
            auto& circle = static_cast<b2CircleShape&>(shape);
            circle.m_p.Set(piece.center.x, piece.center.y);
            circle.m_radius = piece.radius;
            return;
        }
        b2Vec2 v[ShapePiece::kMaxVertices];
        for (int i = 0; i < piece.count; ++i)
            v[i].Set(piece.vertices[static_cast<size_t>(i)].x,
                     piece.vertices[static_cast<size_t>(i)].y);
        static_cast<b2PolygonShape&>(shape).Set(v, piece.count);
    }

    static void AddFixtures(b2Body& body, const Collider& c, Part& part) {
        for (const ShapePiece& piece : part.pieces) {
            b2CircleShape circle;
            b2PolygonShape polygon;
            b2Shape& shape = piece.bCircle ? static_cast<b2Shape&>(circle) : polygon;
            SetShape(shape, piece);
            b2FixtureDef def;
            def.shape = &shape;
            def.density = 1;
            def.friction = c.sharedMaterial().friction;
            def.restitution = c.sharedMaterial().bounciness;
            def.isSensor = c.isTrigger();
            part.fixtures.push_back(body.CreateFixture(&def));
        }
    }

    // Shapes changed in place, as the engine does; made anew when their kinds changed.
    static void Reshape(b2Body& body, Part& part) {
        bool bInPlace = part.fixtures.size() == part.pieces.size();
        for (size_t i = 0; bInPlace && i < part.pieces.size(); ++i)
            bInPlace = part.pieces[i].bCircle == (part.fixtures[i]->GetType() == b2Shape::e_circle);
        if (bInPlace) {
            for (size_t i = 0; i < part.pieces.size(); ++i)
                SetShape(*part.fixtures[i]->GetShape(), part.pieces[i]);
            return;
        }
        for (b2Fixture* f : part.fixtures)
            body.DestroyFixture(f);
        part.fixtures.clear();
        if (part.collider)
            AddFixtures(body, *part.collider, part);
    }

    b2World m_world;
    CountingListener m_listener;
    Waker m_waker;
    std::vector<Source> m_sources;
    std::vector<Move> m_plan;
    int64_t m_moves = 0, m_reshapes = 0;
};

struct Busiest {
    long frame = 0;
    int bodies = 0;
};

// Plays the match once and finds the frame after which the world held the most bodies.
Busiest FindBusiest() {
    BenchMatch match(kSeed);
    Busiest b;
    while (!match.Over()) {
        match.Frame();
        if (const int n = PhysicsOf(match).BodyCount(); n > b.bodies)
            b = {match.frames(), n};
    }
    return b;
}

// How often this thread has been switched out so far.
long Switches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// Engine and bare times over some windows of steps. A step lasts a few microseconds: this
// thread's processor clock costs 0.4 us to read (a system call), which would add the same to
// both sides and flatter the ratio, so steps are timed on the monotonic clock (25 ns, read
// without a system call), and a step during which the thread was switched out is left out on
// both sides.
struct Figures {
    std::vector<double> engineUs, bareUs;  // each counted step, on both sides
    int bareEvents = 0;
    int bareBodies = 0;
    int droppedSteps = 0;
    int64_t moves = 0, reshapes = 0;

    size_t Steps() const { return engineUs.size(); }
    static double Mean(const std::vector<double>& v) {
        double sum = 0;
        for (double x : v)
            sum += x;
        return sum / static_cast<double>(v.size());
    }
    // The step below which the fraction q of steps took less time (q = 1: the slowest).
    static double Quantile(std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())));
        return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
    }
    double EngineUs() const { return Mean(engineUs); }
    double BareUs() const { return Mean(bareUs); }
    void Publish(benchmark::State& state) const {
        state.counters["engine_us"] = EngineUs();
        state.counters["bare_us"] = BareUs();
        state.counters["ratio"] = EngineUs() / BareUs();
        state.counters["engine_p99_us"] = Quantile(engineUs, 0.99);
        state.counters["bare_p99_us"] = Quantile(bareUs, 0.99);
        state.counters["bare_events"] = bareEvents;
        state.counters["moves"] = static_cast<double>(moves);
        state.counters["reshapes"] = static_cast<double>(reshapes);
        state.counters["dropped_steps"] = droppedSteps;
    }
    // Median and tails of a step on both sides.
    void PrintTails() const {
        std::printf("  step tails (us)    median      p90      p99      max\n");
        for (const auto* side : {&engineUs, &bareUs})
            std::printf("  %-15s %9.2f %8.2f %8.2f %8.2f\n",
                        side == &engineUs ? "engine" : "bare Box2D", Quantile(*side, 0.5),
                        Quantile(*side, 0.9), Quantile(*side, 0.99), Quantile(*side, 1));
    }
};

// Times the physics service's step inside the running match, the game's own code running
// between steps as it always does, and steps a bare copy of the world beside it. Two systems
// frame the engine's step: one runs before every other system's step hook, one after.
class Sampler {
public:
    Sampler(BenchMatch& match, Figures& figures) : m_engine(match.engine()), m_figures(figures) {
        m_engine.AddSystem(std::make_unique<Hook>(*this, &Sampler::BeforeStep), true);
        m_engine.AddSystem(std::make_unique<Hook>(*this, &Sampler::AfterStep));
    }

    // The world is copied right after the next step; the kSteps steps after that are timed.
    void StartWindow() {
        if (!Active())
            m_bCopyPending = true;
    }
    bool Active() const { return m_bCopyPending || m_bare; }

private:
    class Hook : public EngineSystem {
    public:
        Hook(Sampler& sampler, void (Sampler::*step)()) : m_sampler(sampler), m_step(step) {}
        void OnPhysicsStep(float) override { (m_sampler.*m_step)(); }

    private:
        Sampler& m_sampler;
        void (Sampler::*m_step)();
    };

    // Every other step the copy steps just before the engine's next step rather than right after
    // the engine's, so that neither side always finds the processor's caches warmed by the other.
    void BeforeStep() {
        if (!m_bare)
            return;
        if (m_bLagging) {
            m_bLagging = false;
            StepBare();
        }
        // What the loop did after the last step: objects destroyed meanwhile went.
        m_bare->FollowRemovals();
        if (m_iStepsLeft == 0) {
            m_figures.moves += m_bare->moves();
            m_figures.reshapes += m_bare->reshapes();
            m_bare.reset();
            return;
        }
        m_switches = Switches();
        m_t0 = Clock::now();
    }

    void AfterStep() {
        const auto t1 = Clock::now();
        if (m_bCopyPending) {
            m_bCopyPending = false;
            m_bare = std::make_unique<BareCopy>(m_engine);
            m_figures.bareBodies = std::max(m_figures.bareBodies, m_bare->BodyCount());
            m_iStepsLeft = kSteps;
            return;
        }
        if (!m_bare || m_iStepsLeft == 0)
            return;
        m_engineSeconds = std::chrono::duration<double>(t1 - m_t0).count();
        m_bSwitched = Switches() != m_switches;
        // The static bodies now stand where the game put them before the step.
        m_bare->PlanMoves();
        --m_iStepsLeft;
        if (m_iStepsLeft == kSteps - 1) {
            // The copy's first step pairs up all its shapes anew, work the engine's world did
            // long ago: neither side's first step of a window is counted.
            m_bare->Step();
            return;
        }
        if (m_iStepsLeft % 2 == 1)
            m_bLagging = true;
        else
            StepBare();
    }

    // Steps the copy as planned and counts the step in, unless the thread was switched out.
    void StepBare() {
        const long switches = Switches();
        g_iEvents = 0;
        const auto t2 = Clock::now();
        m_bare->Step();
        const auto t3 = Clock::now();
        if (m_bSwitched || Switches() != switches) {
            ++m_figures.droppedSteps;
            return;
        }
        m_figures.engineUs.push_back(m_engineSeconds * 1e6);
        m_figures.bareUs.push_back(std::chrono::duration<double>(t3 - t2).count() * 1e6);
        m_figures.bareEvents += g_iEvents;
    }

    Engine& m_engine;
    Figures& m_figures;
    std::unique_ptr<BareCopy> m_bare;
    bool m_bCopyPending = false;
    bool m_bLagging = false;
    bool m_bSwitched = false;
    double m_engineSeconds = 0;
    int m_iStepsLeft = 0;
    long m_switches = 0;
    Clock::time_point m_t0;
};

Busiest g_busiest;
Figures g_atBusiest, g_wholeMatch;

void BM_BusiestMatchStep(benchmark::State& state) {
    g_busiest = FindBusiest();
    for (auto _ : state) {
        BenchMatch match(kSeed);
        Sampler sampler(match, g_atBusiest);
        while (match.frames() < g_busiest.frame)
            match.Frame();
        sampler.StartWindow();
        while (sampler.Active() && !match.Over())
            match.Frame();
    }
    state.counters["bodies"] = g_busiest.bodies;
    g_atBusiest.Publish(state);
}
BENCHMARK(BM_BusiestMatchStep)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole match: every few seconds of it, a window of steps is timed in both worlds.
constexpr long kSampleEvery = 300;

void BM_WholeMatchSteps(benchmark::State& state) {
    for (auto _ : state) {
        BenchMatch match(kSeed);
        Sampler sampler(match, g_wholeMatch);
        while (!match.Over()) {
            match.Frame();
            if (match.frames() % kSampleEvery == 0)
                sampler.StartWindow();
        }
    }
    g_wholeMatch.Publish(state);
}
BENCHMARK(BM_WholeMatchSteps)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_atBusiest.Steps() > 0) {
        std::printf(
            "busiest moment of a real match (frame %ld, %d bodies in the engine's world, %d "
            "copied): engine step %.1f us, bare Box2D step %.1f us, ratio %.2f\n",
            g_busiest.frame, g_busiest.bodies, g_atBusiest.bareBodies, g_atBusiest.EngineUs(),
            g_atBusiest.BareUs(), g_atBusiest.EngineUs() / g_atBusiest.BareUs());
        g_atBusiest.PrintTails();
    }
    if (g_wholeMatch.Steps() > 0) {
        const Figures& f = g_wholeMatch;
        std::printf(
            "across a whole real match (%zu steps sampled every %ld frames, up to %d bodies, %d "
            "steps left out for a switch of thread, %lld static moves): engine step %.1f us, bare "
            "Box2D step %.1f us, ratio %.2f\n",
            f.Steps(), kSampleEvery, f.bareBodies, f.droppedSteps, static_cast<long long>(f.moves),
            f.EngineUs(), f.BareUs(), f.EngineUs() / f.BareUs());
        f.PrintTails();
        BenchFigures::Record("physics_ratio_match", f.EngineUs() / f.BareUs(), "x",
                             "bare_box2d_step_us", f.BareUs(), f.EngineUs() / f.BareUs());
        const struct {
            const char* name;
            double q;
        } tails[] = {{"p50", 0.5}, {"p90", 0.9}, {"p99", 0.99}, {"max", 1}};
        for (const auto& t : tails)
            BenchFigures::Record(std::string("physics_match_step_") + t.name + "_us",
                                 Figures::Quantile(f.engineUs, t.q), "us",
                                 std::string("bare_box2d_step_") + t.name + "_us",
                                 Figures::Quantile(f.bareUs, t.q));
    }
    benchmark::Shutdown();
    return 0;
}
