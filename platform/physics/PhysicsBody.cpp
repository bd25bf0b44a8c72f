#include "platform/physics/detail/PhysicsBody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/ConvexFill.h"

namespace {
// Scale changes below this keep the shapes as they are.
constexpr float kShapeTolerance = 1e-4f;
// Box2D welds corners closer than half its linear slop and cannot take slivers.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
constexpr float kMinArea = 1e-6f;
constexpr float kMinRadius = 1e-4f;
constexpr float kGlide = 0.5f * b2_aabbExtension;

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// What is left of a world matrix once its turn is taken out: scale, shear and mirroring.
Affine2D Residual(const Affine2D& world) {
    // The direction of the x axis gives the turn, and the product with its inverse removes it. An
    // object turned by 90 degrees and scaled by (2, 1) has a = 0 and b = 2, so cs = 0, sn = 1 and
    // what remains is the plain scale (2, 1).
    const float len = std::hypot(world.a, world.b);
    if (len <= 0)
        return world.Linear();
    // For an unturned object scaled by (-2, 1), a is -2 and the determinant is negative, so cs =
    // -1 * -2 / 2 = 1: the turn is 0 and the mirroring stays in the residual instead of passing
    // for a half turn.
    const float sign = world.Det() < 0 ? -1.f : 1.f;  // as Affine2D::Angle
    const float cs = sign * world.a / len, sn = sign * world.b / len;
    return Affine2D{cs, -sn, sn, cs, {}} * world.Linear();
}

bool ToPolygon(const ShapePiece& piece, b2PolygonShape& shape) {
    b2Vec2 v[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < piece.count; ++i) {
        const b2Vec2 q(piece.vertices[static_cast<size_t>(i)].x,
                       piece.vertices[static_cast<size_t>(i)].y);
        int j = 0;
        while (j < n && b2DistanceSquared(q, v[j]) >= kWeldDistance * kWeldDistance)
            ++j;
        if (j == n)
            v[n++] = q;
    }
    if (n < 3)
        return false;
    float twice = 0;
    for (int i = 0; i < n; ++i)
        twice += b2Cross(v[i], v[(i + 1) % n]);
    if (0.5f * twice < kMinArea)
        return false;
    // Pieces are convex already: most skip the hull search (squashing soldiers are refitted
    // every step).
    if (!FillConvexPolygon(v, n, shape))
        shape.Set(v, n);
    return true;
}

bool ToCircle(const ShapePiece& piece, b2CircleShape& shape) {
    // Written as a negated comparison so that a NaN radius is refused as well.
    if (!(piece.radius > kMinRadius))
        return false;
    shape.m_p.Set(piece.center.x, piece.center.y);
    shape.m_radius = piece.radius;
    return true;
}

// Turns an object about the world z axis.
void Turn(Transform& tr, float fDegrees) {
    // A root object without tilt, half turns aside, has only its z angle changed, which leaves its
    // x and y angles as they were. With a parent or a real tilt the turn goes through the
    // quaternion.
    if (!tr.parent()) {
        Vec3 e = tr.localEulerAngles();
        if (Affine2D::IsStraight(e.x) && Affine2D::IsStraight(e.y)) {
            // A half turn about x or y mirrors the object, so its own z angle runs backwards.
            const bool bMirrored = Affine2D::IsHalfTurn(e.x) != Affine2D::IsHalfTurn(e.y);
            e.z = Math::Repeat360(e.z + (bMirrored ? -fDegrees : fDegrees));
            tr.SetLocalEulerAngles(e);
            return;
        }
    }
    tr.SetRotation(Quaternion::AngleAxis(fDegrees, {0, 0, 1}) * tr.rotation());
}

// Exact equality without a branch per coordinate: most poses are unchanged.
bool Same(Vec3 a, Vec3 b) {
    return (a.x == b.x) & (a.y == b.y) & (a.z == b.z);
}

// Wakes the bodies a box query reports, apart from the one that asks. Overlapping boxes are
// enough, so a body may be woken without being touched.
class Waker : public b2QueryCallback {
public:
    explicit Waker(const b2Body& self) : m_self(self) {}
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody() != &m_self)
            f->GetBody()->SetAwake(true);
        return true;
    }

private:
    const b2Body& m_self;
};
}  // namespace

PhysicsBody::PhysicsBody(b2World& world, Node& owner, Body* pComponent)
    : m_owner(owner), m_world(world), m_pComponent(pComponent) {
    const Affine2D pose = Affine2D::WorldOf(owner.transform);
    b2BodyDef def;
    def.position.Set(pose.t.x, pose.t.y);
    def.angle = pose.Angle();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.type = b2_staticBody;
    if (const Body* rb = pComponent) {
        def.type = ToBox2D(rb->m_type);
        def.linearVelocity.Set(rb->m_velocity.x, rb->m_velocity.y);
        def.angularVelocity = rb->m_fAngularVelocity * Math::Deg2Rad;
        def.linearDamping = rb->m_fDrag;
        def.angularDamping = rb->m_fAngularDrag;
        def.gravityScale = rb->m_fGravityScale;
        def.allowSleep = rb->m_sleepMode != SleepMode::NeverSleep;
        def.awake = rb->m_sleepMode != SleepMode::StartAsleep;
        def.bullet = rb->m_collisionDetection == ContactDetection::Continuous;
        m_bActive = rb->IsRunning();
        def.enabled = m_bActive && rb->m_bSimulated;
    }
    m_pBody = world.CreateBody(&def);
    m_residual = Residual(pose);
    m_syncedPosition = pose.t;
    m_fSyncedAngle = def.angle;
    RememberTransform();
    if (pComponent) {
        ApplyMass();
        if (pComponent->m_pendingForce != Vec2{})
            m_pBody->ApplyForceToCenter(
                {pComponent->m_pendingForce.x, pComponent->m_pendingForce.y}, true);
        pComponent->m_pendingForce = {};
    }
}

PhysicsBody::~PhysicsBody() {
    // Waking walks the contact list and the fixtures, so it must come before the body is
    // destroyed.
    WakeTouching();
    for (Collider* c : m_colliders)
        c->m_pBody = nullptr;
    m_world.DestroyBody(m_pBody);
}

Affine2D PhysicsBody::Pose() const {
    const b2Transform& xf = m_pBody->GetTransform();
    return {xf.q.c, xf.q.s, -xf.q.s, xf.q.c, {xf.p.x, xf.p.y}};
}

// ---- settings ----------------------------------------------------------------------------

void PhysicsBody::SetActive(bool bActive) {
    if (m_bActive == bActive)
        return;
    m_bActive = bActive;
    ApplySimulated();
}

void PhysicsBody::ApplySimulated() {
    const bool bWanted = m_bActive && (!m_pComponent || m_pComponent->m_bSimulated);
    if (bWanted == m_pBody->IsEnabled())
        return;
    if (bWanted) {
        bool bWoken = false;
        MoveToTransform(bWoken, true);
        m_pBody->SetEnabled(true);
        WakeAfterMove();
    } else {
        WakeTouching();
        m_pBody->SetEnabled(false);
    }
}

void PhysicsBody::ApplyType() {
    m_pBody->SetType(ToBox2D(m_pComponent->m_type));
    ApplyMass();
}

// The body weighs exactly the rigid body's mass; the colliders only share it out.
void PhysicsBody::ApplyMass() {
    if (!m_pComponent || m_pBody->GetType() != b2_dynamicBody)
        return;
    m_pBody->ResetMassData();
    b2MassData md;
    m_pBody->GetMassData(&md);
    const float scale = md.mass > 0 ? m_pComponent->m_fMass / md.mass : 1;
    md.mass = m_pComponent->m_fMass;
    md.I *= scale;
    m_pBody->SetMassData(&md);
}

// ---- colliders ---------------------------------------------------------------------------

void PhysicsBody::NoteReach(const ShapePiece& piece) {
    if (piece.bCircle) {
        // A circle centred at (3, 4) with radius 1 reaches 5 + 1 = 6. The reach only grows: a
        // value left by a removed shape can cause extra waking but not too little.
        m_fReach = std::max(m_fReach, piece.center.Magnitude() + piece.radius);
        return;
    }
    // The farthest corner by its squared distance, then one root: the same value.
    float farthest = 0;
    for (int i = 0; i < piece.count; ++i)
        farthest = std::max(farthest, piece.vertices[static_cast<size_t>(i)].SqrMagnitude());
    m_fReach = std::max(m_fReach, std::sqrt(farthest));
}

bool PhysicsBody::Owns(const Collider& c) const {
    return &c.node() == &m_owner;
}

Affine2D PhysicsBody::InBodyMatrix(const Collider& c) const {
    // When body and object agree, taking the body's pose out of the object's world matrix leaves
    // just the residual. A child has its own transform, so its matrix is worked out in full.
    if (Owns(c))
        return m_residual;
    return Pose().Inverse() * Affine2D::WorldOf(c.transform());
}

void PhysicsBody::Attach(Collider& c) {
    m_colliders.push_back(&c);
    c.m_pBody = this;
    if (!Owns(c))
        ++m_iChildColliders;
    CreateFixtures(c);
    // Box2D recomputes the mass by density as each fixture is added, so the component's mass goes
    // back on afterwards.
    ApplyMass();
    WakeAfterMove();
}

void PhysicsBody::Detach(Collider& c) {
    auto it = std::find(m_colliders.begin(), m_colliders.end(), &c);
    if (it == m_colliders.end())
        return;
    WakeTouching();
    DestroyFixtures(c);
    m_colliders.erase(it);
    if (!Owns(c))
        --m_iChildColliders;
    c.m_pBody = nullptr;
    ApplyMass();
    if (m_pComponent)
        m_pBody->SetAwake(true);
}

void PhysicsBody::Rebuild(Collider& c, bool bAnyAsleep) {
    Reshape(c);
    // Setting the pose again refits the changed shapes in the broad phase.
    m_pBody->SetTransform(m_pBody->GetPosition(), m_pBody->GetAngle());
    // With no body asleep, those the new shapes reach will pair with them in the next step.
    WakeAfterMove(bAnyAsleep ? kFar : 0.f);
}

void PhysicsBody::Reshape(Collider& c) {
    c.m_inBody = InBodyMatrix(c);
    if (!ReshapeInPlace(c)) {
        WakeTouching();
        DestroyFixtures(c);
        CreateFixtures(c);
    }
    ApplyMass();
}

void PhysicsBody::CollectFixtures(const Collider& c) {
    // Ends with the fixtures in the order they were made, so that fixture i belongs to piece i as
    // long as CreateFixtures skipped no piece.
    m_scratch.clear();
    for (b2Fixture* f = m_pBody->GetFixtureList(); f; f = f->GetNext())
        if (f->GetUserData().pointer == reinterpret_cast<uintptr_t>(&c))
            m_scratch.push_back(f);
    std::reverse(m_scratch.begin(), m_scratch.end());  // Box2D lists the newest first
}

void PhysicsBody::CreateFixtures(Collider& c) {
    c.m_inBody = InBodyMatrix(c);
    bool bDegenerate = c.LocalPieces().empty();
    for (const ShapePiece& local : c.LocalPieces()) {
        const ShapePiece piece = local.Transformed(c.m_inBody);
        b2FixtureDef def;
        def.density = 1;
        def.friction = c.sharedMaterial().friction;
        def.restitution = c.sharedMaterial().bounciness;
        def.isSensor = c.isTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        b2PolygonShape polygon;
        b2CircleShape circle;
        const bool bValid = piece.bCircle ? ToCircle(piece, circle) : ToPolygon(piece, polygon);
        if (!bValid) {
            bDegenerate = true;
            continue;
        }
        def.shape = piece.bCircle ? static_cast<const b2Shape*>(&circle) : &polygon;
        m_pBody->CreateFixture(&def);
        NoteReach(piece);
    }
    if (bDegenerate && !c.m_bWarnedDegenerate) {
        c.m_bWarnedDegenerate = true;
        Log::Warning(std::string(c.TypeName()) + " on '" + c.node().name +
                     "' is too small or flat to touch anything");
    }
}

void PhysicsBody::DestroyFixtures(Collider& c) {
    // The fixtures are gathered first because destroying one while walking the body's list would
    // lose the link to the next.
    CollectFixtures(c);
    for (b2Fixture* f : m_scratch)
        m_pBody->DestroyFixture(f);
    m_scratch.clear();
}

// Changes the shapes of the collider's fixtures, so that their contacts go on; false when
// the fixtures must be made anew (a trigger switched, a piece appeared or vanished).
bool PhysicsBody::ReshapeInPlace(Collider& c) {
    CollectFixtures(c);
    const std::vector<ShapePiece>& pieces = c.LocalPieces();
    if (m_scratch.size() != pieces.size())
        return false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        b2Fixture& f = *m_scratch[i];
        const ShapePiece piece = pieces[i].Transformed(c.m_inBody);
        if (f.IsSensor() != c.isTrigger() || piece.bCircle != (f.GetType() == b2Shape::e_circle))
            return false;
        if (piece.bCircle) {
            b2CircleShape circle;
            if (!ToCircle(piece, circle))
                return false;
            *static_cast<b2CircleShape*>(f.GetShape()) = circle;
        } else {
            b2PolygonShape polygon;
            if (!ToPolygon(piece, polygon))
                return false;
            *static_cast<b2PolygonShape*>(f.GetShape()) = polygon;
        }
        NoteReach(piece);
        f.SetFriction(c.sharedMaterial().friction);
        f.SetRestitution(c.sharedMaterial().bounciness);
    }
    return true;
}

// ---- keeping the transform and the body in step ------------------------------------------

bool PhysicsBody::TransformChanged() {
    const Transform* t = &m_owner.transform;
    if (!m_ownKey.Matches(*t))
        return true;
    size_t i = 0;
    for (t = t->parent(); t; t = t->parent(), ++i)
        if (i == m_parentKeys.size() || m_parentKeys[i].pTransform != t ||
            !m_parentKeys[i].Matches(*t))
            return true;
    return i != m_parentKeys.size();
}

bool PhysicsBody::KeyLink::Matches(const Transform& t) {
    if (stamp == t.changeStamp())
        return true;
    // Given values again, it may still stand where it stood: then the new stamp is kept, so
    // that the values are not compared again at every step.
    if (!Same(position, t.localPosition()) || !Same(euler, t.localEulerAngles()) ||
        !Same(scale, t.localScale()))
        return false;
    stamp = t.changeStamp();
    return true;
}

PhysicsBody::KeyLink PhysicsBody::KeyLink::Of(const Transform& t) {
    return {&t, t.changeStamp(), t.localPosition(), t.localEulerAngles(), t.localScale()};
}

void PhysicsBody::RememberTransform() {
    m_ownKey = KeyLink::Of(m_owner.transform);
    m_parentKeys.clear();
    for (const Transform* t = m_owner.transform.parent(); t; t = t->parent())
        m_parentKeys.push_back(KeyLink::Of(*t));
}

float PhysicsBody::MoveToTransform(bool& bWoken, bool bAnyAsleep) {
    const Affine2D world = Affine2D::WorldOf(m_owner.transform);
    const float angle = world.Angle();
    const float moved =
        (world.t - m_syncedPosition).Magnitude() + std::fabs(angle - m_fSyncedAngle) * m_fReach;
    const Affine2D residual = Residual(world);
    const bool bReshaped = !residual.NearlyEqual(m_residual, kShapeTolerance);
    m_syncedPosition = world.t;
    m_fSyncedAngle = angle;
    RememberTransform();
    if (bReshaped) {
        // Reshaped first, so that setting the pose fits the new shapes in the broad phase at
        // once (the old ones are never fitted where the body now stands).
        m_residual = residual;
        for (Collider* c : m_colliders)
            if (Owns(*c))
                Reshape(*c);
    }
    m_pBody->SetTransform({world.t.x, world.t.y}, angle);
    if (!bReshaped)
        return moved;
    // With no body asleep, those the new shapes reach will pair with them in the next step.
    WakeAfterMove(bAnyAsleep ? kFar : 0.f);
    bWoken = true;
    return kFar;
}

void PhysicsBody::SyncFromTransform(bool bAnyAsleep) {
    if (!m_bActive)
        return;
    if (TransformChanged()) {
        bool bWoken = false;
        const float moved = MoveToTransform(bWoken, bAnyAsleep);
        // A rebuilt shape has just woken all that the body reaches where it now stands.
        if (!bWoken)
            WakeAfterMove(bAnyAsleep ? moved : 0.f);
    }
    // A child can move while the owner's parent chain stays the same, so child colliders are
    // compared on each call. This follows the body's own move because InBodyMatrix reads its pose.
    if (m_iChildColliders == 0)
        return;
    for (Collider* c : m_colliders)
        if (!Owns(*c) && !InBodyMatrix(*c).NearlyEqual(c->m_inBody, kShapeTolerance))
            Rebuild(*c, bAnyAsleep);
}

void PhysicsBody::WriteBackToTransform() {
    if (!m_bActive || !m_pComponent || m_pBody->GetType() == b2_staticBody ||
        !m_pBody->IsEnabled() || !m_pBody->IsAwake())
        return;
    const b2Vec2 p = m_pBody->GetPosition();
    const float angle = m_pBody->GetAngle();
    if (p.x == m_syncedPosition.x && p.y == m_syncedPosition.y && angle == m_fSyncedAngle)
        return;
    Transform& tr = m_owner.transform;
    if (tr.parent()) {
        tr.SetPosition({p.x, p.y, tr.position().z});
    } else {
        const Vec3 local = tr.localPosition();
        tr.SetLocalPosition({p.x, p.y, local.z});
    }
    if (angle != m_fSyncedAngle)
        Turn(tr, (angle - m_fSyncedAngle) * Math::Rad2Deg);
    m_syncedPosition = {p.x, p.y};
    m_fSyncedAngle = angle;
    // Only the object's own link moved: its parents stood still since the body was moved to
    // them before the step.
    m_ownKey = KeyLink::Of(tr);
}

void PhysicsBody::WakeAfterMove(float fMoved) {
    if (m_pBody->GetType() == b2_dynamicBody) {
        // An awake dynamic body wakes the bodies it touches during the step, so no search is
        // needed.
        m_pBody->SetAwake(true);
        return;
    }
    // Box2D leaves sleeping bodies alone against static ones, and a sleeping body does not
    // see a kinematic one arrive: wake whatever the moved shapes reach.
    m_pBody->SetAwake(true);
    WakeTouching(fMoved);
}

void PhysicsBody::WakeTouching(float fMoved) {
    for (b2ContactEdge* e = m_pBody->GetContactList(); e; e = e->next)
        e->other->SetAwake(true);
    // Box2D pairs shapes whose boxes, grown by its margin, overlap: a body gliding by less
    // than half that margin per step meets nothing that has no contact with it yet.
    if (fMoved < kGlide)
        return;
    Waker waker(*m_pBody);
    for (b2Fixture* f = m_pBody->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, m_pBody->GetTransform(), 0);
        m_world.QueryAABB(&waker, box);
    }
}
