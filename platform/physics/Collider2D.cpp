/*
 * Connects a collider component to the physics world and answers geometry questions about it.
 * Awake looks up the world, and enabling or disabling then attaches or detaches the shape. Changed
 * geometry goes through ShapeChanged, which drops the cached pieces, while trigger and material
 * changes keep them and only call Refresh. Queries transform the cached pieces on each call, so
 * movement never makes the cache stale.
 */
#include "platform/physics/Collider2D.h"

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

void Collider2D::SetIsTrigger(bool bTrigger) {
    if (m_bTrigger == bTrigger)
        return;
    m_bTrigger = bTrigger;
    Refresh();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (m_offset == offset)
        return;
    m_offset = offset;
    ShapeChanged();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
    m_material = material;
    Refresh();
}

// The flag must be cleared before Refresh, or a rebuild that reads LocalPieces would get the old
// geometry.
void Collider2D::ShapeChanged() {
    m_bPiecesBuilt = false;
    m_bWarnedDegenerate = false;
    Refresh();
}

// With no body there is nothing in the world to replace. The world pointer is used untested
// because a body is only expected where a world was found.
void Collider2D::Refresh() {
    if (!m_pBody)
        return;
    m_pWorld->RebuildCollider(*this);
    m_pWorld->DispatchContacts();
}

const std::vector<ShapePiece2D>& Collider2D::LocalPieces() const {
    if (!m_bPiecesBuilt) {
        m_localPieces.clear();
        BuildLocalPieces(m_localPieces);
        m_bPiecesBuilt = true;
    }
    return m_localPieces;
}

// While attached, the body's pose decides, so a transform that was just set by code does not show
// here until the body has taken it over.
Affine2D Collider2D::PhysicsMatrix() const {
    if (m_pBody)
        return m_pBody->Pose() * m_inBody;
    return Affine2D::WorldOf(transform());
}

void Collider2D::WorldPieces(std::vector<ShapePiece2D>& out) const {
    const Affine2D m = PhysicsMatrix();
    for (const ShapePiece2D& p : LocalPieces())
        out.push_back(p.Transformed(m));
}

Bounds Collider2D::bounds() const {
    const Affine2D m = PhysicsMatrix();
    const float inf = std::numeric_limits<float>::infinity();
    Vec2 lo{inf, inf}, hi{-inf, -inf};
    for (const ShapePiece2D& p : LocalPieces())
        p.Transformed(m).Encapsulate(lo, hi);
    // No piece widened the limits, so lo is still +infinity and hi -infinity; return a zero-size
    // box at the origin of the matrix.
    if (lo.x > hi.x)
        return {Vec3(m.t.x, m.t.y, transform().position().z), {}};
    const float z = transform().position().z;
    return Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
}

Vec2 Collider2D::ClosestPoint(Vec2 p) const {
    const Affine2D m = PhysicsMatrix();
    Vec2 best = m.t;
    float bestDist = std::numeric_limits<float>::infinity();
    for (const ShapePiece2D& local : LocalPieces()) {
        const ShapePiece2D piece = local.Transformed(m);
        // One containing piece is enough, whatever the distance to the others.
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

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return m_pBody ? m_pBody->rigidbody() : nullptr;
}

const std::string& Collider2D::tag() const {
    return gameObject().tag;
}

const std::string& Collider2D::name() const {
    return gameObject().name;
}

// The result may be null; the enable, disable and remove steps then do nothing.
void Collider2D::Awake() {
    m_pWorld = PhysicsWorld::Find();
}

void Collider2D::OnEnable() {
    if (m_pWorld)
        m_pWorld->AttachCollider(*this);
}

void Collider2D::OnDisable() {
    if (!m_pWorld)
        return;
    m_pWorld->DetachCollider(*this);
    m_pWorld->DispatchContacts();
}

// Memory goes right after: reports naming this collider can no longer be sent.
void Collider2D::OnRemove() {
    if (!m_pWorld)
        return;
    m_pWorld->DetachCollider(*this);
    m_pWorld->ForgetContacts(*this);
}
