// The engine's physics step against a bare Box2D step of the same bodies, at the busiest
// moment of a real match and across a whole one. A first run of the match finds the frame
// with the most bodies in the world; each measured run plays the same seed to that frame
// (or, for the whole match, stops every few seconds of it), copies every live collider
// and rigid body into a bare Box2D world (shape pieces, pose, velocities, mass, material,
// sensors, sleep), then steps both worlds in lockstep for half a second of match time (bodies the
// match removes meanwhile leave the copy too). The engine's step is the physics service's whole
// step: transforms pushed in, the Box2D step, poses written back and the contact reports sent to
// the game's behaviours. Both are timed on this thread's clock, so a busy machine slows both alike.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/BenchMatch.h"
#include "platform/core/Engine.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Node.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
constexpr uint64_t kSeed = 1;
constexpr float kDt = 0.02f;
constexpr int kSteps = 25;  // half a second of match time from the busiest frame

double ThreadSeconds() {
    return TimedSystem::ThreadSeconds();
}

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

// The match's bodies, copied into a world of their own.
class BareCopy {
public:
    explicit BareCopy(const Engine& engine)
        : m_world(b2Vec2(Physics::gravity.x, Physics::gravity.y)) {
        m_world.SetContactListener(&m_listener);
        std::map<const Body*, b2Body*> bodies;
        for (const auto& obj : engine.Objects()) {
            if (obj->IsDestroying() || !obj->activeInTree())
                continue;
            for (const Collider* c : obj->GetComponents<Collider>()) {
                if (!c->enabled())
                    continue;
                const Body* rb = c->attachedRigidbody();
                if (rb && (!rb->enabled() || !rb->simulated()))
                    continue;
                b2Body*& body = bodies[rb];
                if (!body || !rb) {
                    body = CreateBody(rb);
                    m_sources.push_back({body, c});
                }
                AddPieces(*body, *c);
            }
        }
        for (auto& [rb, body] : bodies)
            if (rb && body->GetType() == b2_dynamicBody) {
                b2MassData md;
                body->ResetMassData();
                body->GetMassData(&md);
                md.I *= md.mass > 0 ? rb->mass() / md.mass : 1;
                md.mass = rb->mass();
                body->SetMassData(&md);
            }
    }

    int BodyCount() const { return m_world.GetBodyCount(); }

    // Bodies whose objects the match has removed or switched off leave this world too.
    void FollowRemovals() {
        std::erase_if(m_sources, [&](const Source& s) {
            const Collider* c = s.collider.get();
            if (c && c->enabled() && c->node().activeInTree() && !c->node().IsDestroying())
                return false;
            m_world.DestroyBody(s.body);
            return true;
        });
    }

    void Step() {
        m_world.Step(kDt, 8, 3);
        for (b2Contact* c = m_world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching() &&
                (c->GetFixtureA()->GetBody()->IsAwake() || c->GetFixtureB()->GetBody()->IsAwake()))
                ++g_iEvents;
    }

private:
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

    // A static collider without a body gets one at the origin, its pieces in world terms.
    b2Body* CreateBody(const Body* rb) {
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
        }
        return m_world.CreateBody(&def);
    }

    static void AddPieces(b2Body& body, const Collider& c) {
        std::vector<ShapePiece> pieces;
        c.WorldPieces(pieces);
        const b2Transform& frame = body.GetTransform();
        auto local = [&](Vec2 w) { return b2MulT(frame, b2Vec2(w.x, w.y)); };
        for (const ShapePiece& piece : pieces) {
            b2CircleShape circle;
            b2PolygonShape polygon;
            b2FixtureDef def;
            if (piece.bCircle) {
                circle.m_p = local(piece.center);
                circle.m_radius = piece.radius;
                def.shape = &circle;
            } else {
                b2Vec2 v[ShapePiece::kMaxVertices];
                for (int i = 0; i < piece.count; ++i)
                    v[i] = local(piece.vertices[static_cast<size_t>(i)]);
                polygon.Set(v, piece.count);
                def.shape = &polygon;
            }
            def.density = 1;
            def.friction = c.sharedMaterial().friction;
            def.restitution = c.sharedMaterial().bounciness;
            def.isSensor = c.isTrigger();
            body.CreateFixture(&def);
        }
    }

    // Each body and one collider of its own: when that goes, the body goes.
    struct Source {
        b2Body* body;
        Ref<const Collider> collider;
    };

    b2World m_world;
    CountingListener m_listener;
    std::vector<Source> m_sources;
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

// Engine and bare times over some lockstep runs.
struct Lockstep {
    double engineSeconds = 0, bareSeconds = 0;
    int64_t steps = 0;
    int bareEvents = 0;
    int bareBodies = 0;

    // Copies the match's world and steps both worlds together for kSteps steps.
    void Run(BenchMatch& match) {
        PhysicsWorld& physics = PhysicsOf(match);
        BareCopy bare(match.engine());
        bareBodies = std::max(bareBodies, bare.BodyCount());
        for (int i = 0; i < kSteps; ++i) {
            g_iEvents = 0;
            const double t0 = ThreadSeconds();
            physics.OnPhysicsStep(kDt);
            const double t1 = ThreadSeconds();
            bare.Step();
            const double t2 = ThreadSeconds();
            bareEvents += g_iEvents;
            engineSeconds += t1 - t0;
            bareSeconds += t2 - t1;
            // What the loop does after every step: objects destroyed by the reports go, in
            // both worlds.
            match.engine().FlushDestroyed();
            bare.FollowRemovals();
        }
        steps += kSteps;
    }
    double EngineUs() const { return engineSeconds * 1e6 / static_cast<double>(steps); }
    double BareUs() const { return bareSeconds * 1e6 / static_cast<double>(steps); }
    void Publish(benchmark::State& state) const {
        state.counters["engine_us"] = EngineUs();
        state.counters["bare_us"] = BareUs();
        state.counters["ratio"] = EngineUs() / BareUs();
        state.counters["bare_events"] = bareEvents;
    }
};

Busiest g_busiest;
Lockstep g_atBusiest, g_wholeMatch;

void BM_BusiestMatchStep(benchmark::State& state) {
    g_busiest = FindBusiest();
    for (auto _ : state) {
        state.PauseTiming();
        BenchMatch match(kSeed);
        while (match.frames() < g_busiest.frame)
            match.Frame();
        state.ResumeTiming();
        g_atBusiest.Run(match);
    }
    state.counters["bodies"] = g_busiest.bodies;
    g_atBusiest.Publish(state);
}
BENCHMARK(BM_BusiestMatchStep)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole match: every few seconds of it, both worlds step together from where it stands,
// and the match plays on from there.
constexpr long kSampleEvery = 300;

void BM_WholeMatchSteps(benchmark::State& state) {
    for (auto _ : state) {
        BenchMatch match(kSeed);
        while (!match.Over()) {
            match.Frame();
            if (match.frames() % kSampleEvery == 0)
                g_wholeMatch.Run(match);
        }
    }
    g_wholeMatch.Publish(state);
}
BENCHMARK(BM_WholeMatchSteps)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_atBusiest.steps > 0)
        std::printf(
            "busiest moment of a real match (frame %ld, %d bodies in the engine's world, %d "
            "copied): engine step %.1f us, bare Box2D step %.1f us, ratio %.2f\n",
            g_busiest.frame, g_busiest.bodies, g_atBusiest.bareBodies, g_atBusiest.EngineUs(),
            g_atBusiest.BareUs(), g_atBusiest.EngineUs() / g_atBusiest.BareUs());
    if (g_wholeMatch.steps > 0) {
        std::printf(
            "across a whole real match (%lld steps sampled every %ld frames, up to %d bodies): "
            "engine step %.1f us, bare Box2D step %.1f us, ratio %.2f\n",
            static_cast<long long>(g_wholeMatch.steps), kSampleEvery, g_wholeMatch.bareBodies,
            g_wholeMatch.EngineUs(), g_wholeMatch.BareUs(),
            g_wholeMatch.EngineUs() / g_wholeMatch.BareUs());
        BenchFigures::Record("physics_ratio_match", g_wholeMatch.EngineUs() / g_wholeMatch.BareUs(),
                             "x", "bare_box2d_step_us", g_wholeMatch.BareUs(),
                             g_wholeMatch.EngineUs() / g_wholeMatch.BareUs());
    }
    benchmark::Shutdown();
    return 0;
}
