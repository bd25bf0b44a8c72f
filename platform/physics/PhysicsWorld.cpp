/*
 * Runs a Box2D world in step with the scene: poses that code has changed go into the bodies, the
 * world steps, the results go back to the transforms, and the queued contact reports are sent
 * last. A collider joins the nearest rigid body at or above its object, or else a static body
 * shared by that object's colliders. One list owns the bodies while the lookups and components
 * hold plain pointers, so a single body is removed through DestroyBody, which clears the lookups
 * first.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/detail/ContactDispatcher.h"
#include "platform/physics/detail/PhysicsBody.h"

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr int kCircleOutlineSegments = 24;

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}

// The nearest rigid body on the object or a parent that is not being removed.
Body* NearestBody(const Node& go) {
    for (const Transform* t = &go.transform; t; t = t->parent())
        for (const auto& comp : t->node().components())
            if (auto* rb = dynamic_cast<Body*>(comp.get()))
                if (!rb->IsDestroying())
                    return rb;
    return nullptr;
}

// Box2D offers fixtures whose boxes meet the query's box, so the true distance is tested here.
// With centre (2, 1) and radius 0.5, a collider whose nearest point is (2.5, 1.5) meets the box
// but is 0.71 away, and is left out.
class CircleFinder : public b2QueryCallback {
public:
    CircleFinder(Vec2 center, float fRadius, std::vector<Collider*>& out)
        : m_center(center), m_fRadius(fRadius), m_out(out) {}
    bool ReportFixture(b2Fixture* f) override {
        auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
        // A collider of several convex pieces can be offered once for each fixture, but is listed
        // once.
        if (std::find(m_out.begin(), m_out.end(), c) == m_out.end() &&
            Vec2::Distance(c->ClosestPoint(m_center), m_center) <= m_fRadius)
            m_out.push_back(c);
        return true;
    }

private:
    Vec2 m_center;
    float m_fRadius;
    std::vector<Collider*>& m_out;
};
}  // namespace

struct PhysicsWorld::State {
    b2World world{ToB2(Physics::kDefaultGravity)};
    ContactDispatcher contacts;
    // Owns the bodies; behind unique_ptr their addresses hold while the vector grows, which the
    // plain pointers to them need.
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    // The bodies of Body components, in the same order: only they are written back.
    std::vector<PhysicsBody*> rigidBodies;
    // The static bodies of objects whose colliders have no rigid body.
    std::unordered_map<const Node*, PhysicsBody*> staticBodies;
    Vec2 gravity = Physics::kDefaultGravity;
};

PhysicsWorld::PhysicsWorld() : m_state(std::make_unique<State>()) {
    Physics::gravity = Physics::kDefaultGravity;
    m_state->world.SetContactListener(&m_state->contacts);
}

PhysicsWorld::~PhysicsWorld() {
    // With the listener gone first, contacts that end as the bodies are cleared raise no reports.
    // The bodies refer to the world, so they go while it still stands.
    m_state->world.SetContactListener(nullptr);
    m_state->bodies.clear();
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* engine = Engine::CurrentOrNull();
    PhysicsWorld* world = engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
    if (!world)
        Log::Error("No physics world is running: 2D physics components stay inert");
    return world;
}

void PhysicsWorld::OnPhysicsStep(float fDt) {
    State& s = *m_state;
    if (Physics::gravity != s.gravity) {
        s.gravity = Physics::gravity;
        s.world.SetGravity(ToB2(s.gravity));
    }
    // Moved bodies look for sleepers to wake in their path; with none asleep there is
    // nothing to find, and the search would cost each moved body a pass over its neighbours.
    // Box2D's own list reaches each body in one step, without our body in between.
    bool bAnyAsleep = false;
    for (const b2Body* b = s.world.GetBodyList(); b && !bAnyAsleep; b = b->GetNext())
        bAnyAsleep = b->GetType() == b2_dynamicBody && b->IsEnabled() && !b->IsAwake();
    // Static bodies are in this list too, so moving an object without a rigid body carries its
    // colliders along.
    for (const auto& body : s.bodies)
        if (!body->Unmoved())
            body->SyncFromTransform(bAnyAsleep);
    s.world.Step(fDt, kVelocityIterations, kPositionIterations);
    for (PhysicsBody* body : s.rigidBodies)
        body->WriteBackToTransform();
    // Stays are queued after the step, when the pairs that began in it are known and get their
    // enter report alone. Dispatch comes last so that handlers see the written-back transforms and
    // an unlocked world.
    s.contacts.QueueStays();
    s.contacts.Dispatch();
}

void PhysicsWorld::OverlapCircle(Vec2 center, float fRadius, std::vector<Collider*>& out) const {
    out.clear();
    // A negative radius counts as 0, which keeps the box's corners in order.
    const float r = std::max(fRadius, 0.f);
    CircleFinder finder(center, r, out);
    b2AABB box;
    box.lowerBound.Set(center.x - r, center.y - r);
    box.upperBound.Set(center.x + r, center.y + r);
    m_state->world.QueryAABB(&finder, box);
}

std::vector<PhysicsWorld::DebugShape> PhysicsWorld::DebugShapes() const {
    std::vector<DebugShape> out;
    std::vector<ShapePiece> pieces;
    for (const auto& body : m_state->bodies) {
        const b2Body& b = body->body();
        if (!b.IsEnabled())
            continue;
        DebugKind kind = DebugKind::Static;
        if (b.GetType() == b2_kinematicBody)
            kind = DebugKind::Kinematic;
        else if (b.GetType() == b2_dynamicBody)
            kind = b.IsAwake() ? DebugKind::Dynamic : DebugKind::Sleeping;
        for (const Collider* c : body->colliders()) {
            pieces.clear();
            c->WorldPieces(pieces);
            for (const ShapePiece& p : pieces) {
                DebugShape shape;
                shape.kind = c->isTrigger() ? DebugKind::Trigger : kind;
                p.Outline(shape.outline, kCircleOutlineSegments);
                out.push_back(std::move(shape));
            }
        }
    }
    return out;
}

int PhysicsWorld::BodyCount() const {
    return m_state->world.GetBodyCount();
}

// ---- bodies and colliders ----------------------------------------------------------------

void PhysicsWorld::AttachCollider(Collider& c) {
    // A collider already on a body stays there; moving it takes a detach first, as in
    // AdoptColliders.
    if (c.m_pBody)
        return;
    PhysicsBody* body = nullptr;
    if (Body* rb = NearestBody(c.node())) {
        body = &BodyOf(*rb);
    } else {
        // The lookup makes a null entry for a new object, filled below; the object's later
        // colliders find it and share the body.
        PhysicsBody*& entry = m_state->staticBodies[&c.node()];
        if (!entry) {
            m_state->bodies.push_back(
                std::make_unique<PhysicsBody>(m_state->world, c.node(), nullptr));
            entry = m_state->bodies.back().get();
        }
        body = entry;
    }
    body->Attach(c);
}

void PhysicsWorld::DetachCollider(Collider& c) {
    PhysicsBody* body = c.m_pBody;
    if (!body)
        return;
    // A static body goes with its last collider, while a rigid body may stand without one.
    body->Detach(c);
    if (!body->component() && body->colliders().empty())
        DestroyBody(*body);
}

void PhysicsWorld::RebuildCollider(Collider& c) {
    if (c.m_pBody)
        c.m_pBody->Rebuild(c);
}

// Made at the first request, so a collider may attach before its rigid body has asked for a body
// of its own.
PhysicsBody& PhysicsWorld::BodyOf(Body& rb) {
    if (!rb.m_pBody) {
        rb.m_pWorld = this;
        m_state->bodies.push_back(std::make_unique<PhysicsBody>(m_state->world, rb.node(), &rb));
        rb.m_pBody = m_state->bodies.back().get();
        m_state->rigidBodies.push_back(rb.m_pBody);
    }
    return *rb.m_pBody;
}

void PhysicsWorld::AdoptColliders(Body& rb) {
    PhysicsBody& body = BodyOf(rb);
    for (Collider* c : rb.node().FindAllInChildren<Collider>(true)) {
        if (!c->m_pBody || c->m_pBody == &body || NearestBody(c->node()) != &rb)
            continue;
        // Unlike the body's own Detach, this also removes a static body left empty.
        DetachCollider(*c);
        body.Attach(*c);
    }
}

void PhysicsWorld::RemoveBody(Body& rb) {
    PhysicsBody* body = rb.m_pBody;
    if (!body)
        return;
    // A copy, since Detach shortens the body's own list.
    const std::vector<Collider*> survivors = body->colliders();
    for (Collider* c : survivors)
        body->Detach(*c);
    rb.m_pBody = nullptr;
    DestroyBody(*body);
    // A rigid body removed on its own leaves its colliders to a parent's body or a static one.
    for (Collider* c : survivors)
        if (!c->IsDestroying() && c->IsRunning())
            AttachCollider(*c);
}

// The lookup entries go first because they are found through the body itself; erasing the owning
// pointer then deletes it, and the reference is dead on return.
void PhysicsWorld::DestroyBody(PhysicsBody& body) {
    State& s = *m_state;
    if (body.component())
        std::erase(s.rigidBodies, &body);
    else
        s.staticBodies.erase(&body.owner());
    auto it = std::find_if(s.bodies.begin(), s.bodies.end(),
                           [&](const auto& p) { return p.get() == &body; });
    if (it != s.bodies.end())
        s.bodies.erase(it);
}

void PhysicsWorld::DispatchContacts() {
    m_state->contacts.Dispatch();
}

void PhysicsWorld::ForgetContacts(const Collider& c) {
    m_state->contacts.Forget(c);
}
