/*
 * Holds a collider's settings and shape and passes changes on to the physics world. Setters store
 * the value and end in Refresh, which does nothing until a body holds the collider, so earlier
 * values simply wait. Pieces are built on first use in object coordinates, and the world queries
 * map them with PhysicsMatrix. OnCreate looks up the world that the later lifecycle hooks use;
 * without one they do nothing.
 */
#include "platform/physics/Collider.h"

#include <limits>

#include "platform/core/Node.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsBody.h"

void Collider::SetIsTrigger(bool bTrigger) {
    if (m_bTrigger == bTrigger)
        return;
    m_bTrigger = bTrigger;
    Refresh();
}

void Collider::SetOffset(Vec2 offset) {
    if (m_offset == offset)
        return;
    m_offset = offset;
    ShapeChanged();
}

void Collider::SetSharedMaterial(const Surface& material) {
    m_material = material;
    // Friction and bounciness are not part of the cached pieces, so the cache stays valid.
    Refresh();
}

void Collider::ShapeChanged() {
    m_bPiecesBuilt = false;
    m_bWarnedDegenerate = false;
    Refresh();
}

void Collider::Refresh() {
    if (!m_pBody)
        return;
    m_pWorld->RebuildCollider(*this);
    // A rebuild can end contacts, so what it queued is dispatched right away.
    m_pWorld->DispatchContacts();
}

const std::vector<ShapePiece>& Collider::LocalPieces() const {
    if (!m_bPiecesBuilt) {
        m_localPieces.clear();
        BuildLocalPieces(m_localPieces);
        m_bPiecesBuilt = true;
    }
    return m_localPieces;
}

Affine2D Collider::PhysicsMatrix() const {
    // While attached, the body's pose decides: a transform edit shows here only once the body has
    // been synced.
    if (m_pBody)
        return m_pBody->Pose() * m_inBody;
    return Affine2D::WorldOf(transform());
}

void Collider::WorldPieces(std::vector<ShapePiece>& out) const {
    const Affine2D m = PhysicsMatrix();
    for (const ShapePiece& p : LocalPieces())
        out.push_back(p.Transformed(m));
}

Bounds Collider::bounds() const {
    const Affine2D m = PhysicsMatrix();
    const float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so with no pieces lo.x stays above hi.x and the result is a box of no
    // size at the matrix's origin.
    Vec2 lo{inf, inf}, hi{-inf, -inf};
    for (const ShapePiece& p : LocalPieces())
        p.Transformed(m).Encapsulate(lo, hi);
    if (lo.x > hi.x)
        return {Vec3(m.t.x, m.t.y, transform().position().z), {}};
    const float z = transform().position().z;
    return Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
}

Vec2 Collider::ClosestPoint(Vec2 p) const {
    const Affine2D m = PhysicsMatrix();
    Vec2 best = m.t;
    float bestDist = std::numeric_limits<float>::infinity();
    for (const ShapePiece& local : LocalPieces()) {
        const ShapePiece piece = local.Transformed(m);
        if (piece.Contains(p))
            return p;
        const Vec2 q = piece.ClosestOutlinePoint(p);
        const float dist = (q - p).SqrMagnitude();
        if (dist < bestDist) {
            bestDist = dist;
            best = q;
        }
    }
    return best;
}

Body* Collider::body() const {
    return m_pBody ? m_pBody->component() : nullptr;
}

const std::string& Collider::tag() const {
    return node().tag;
}

const std::string& Collider::name() const {
    return node().name;
}

void Collider::OnCreate() {
    m_pWorld = PhysicsWorld::Find();
}

void Collider::OnActivate() {
    if (m_pWorld)
        m_pWorld->AttachCollider(*this);
}

void Collider::OnDeactivate() {
    if (!m_pWorld)
        return;
    m_pWorld->DetachCollider(*this);
    m_pWorld->DispatchContacts();
}

// Memory goes right after: reports naming this collider can no longer be sent.
void Collider::OnRemove() {
    if (!m_pWorld)
        return;
    // Detaching comes first because it can queue exit reports, which ForgetContacts then drops.
    m_pWorld->DetachCollider(*this);
    m_pWorld->ForgetContacts(*this);
}
