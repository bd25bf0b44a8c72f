/*
 * Derives an object's local and world pose on demand from its stored position, Euler angles and
 * scale. Setters only mark the pose stale down the tree; a later read climbs to the nearest fresh
 * parent and rebuilds from there. World-space setters convert their value into the parent's space
 * and go through the local setters, which do the marking.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Node.h"

Affine3 Affine3::Inverse() const {
    // Inverse of the 3x3 block by cofactors, then of the translation.
    const Vec3 r0 = Vec3::Cross(cy, cz), r1 = Vec3::Cross(cz, cx), r2 = Vec3::Cross(cx, cy);
    float det = cx.x * r0.x + cx.y * r0.y + cx.z * r0.z;
    // A flattened axis, such as a scale of 0, has no inverse, so the identity is answered instead
    // of dividing by nearly zero.
    if (std::fabs(det) < 1e-12f)
        return {};
    float inv = 1.f / det;
    // Rows of the inverse are r0, r1, r2 scaled; store as columns.
    Affine3 m;
    m.cx = Vec3{r0.x, r1.x, r2.x} * inv;
    m.cy = Vec3{r0.y, r1.y, r2.y} * inv;
    m.cz = Vec3{r0.z, r1.z, r2.z} * inv;
    // Uses the axes just inverted: with scale 2 and t.x = 4, the inverse has axis 0.5 and t.x =
    // -2, so 4 maps back to 0.
    m.t = -m.Direction(t);
    return m;
}

void Transform::Changed() {
    if (m_bWorldStale)
        return;
    m_bWorldStale = true;
    for (Transform* c : m_children)
        c->Changed();
}

Quaternion Transform::localRotation() const {
    if (m_bRotationStale) {
        m_localRotation = Quaternion::Euler(m_localEuler);
        m_bRotationStale = false;
    }
    return m_localRotation;
}

void Transform::UpdateWorld() const {
    if (!m_bWorldStale)
        return;
    if (m_parent) {
        // Reading the parent first refreshes it, so a fresh transform never sits under a stale
        // one, which lets Changed stop early.
        m_world = m_parent->WorldMatrix() * LocalMatrix();
        m_worldRotation = m_parent->rotation() * localRotation();
    } else {
        m_world = LocalMatrix();
        m_worldRotation = localRotation();
    }
    m_bWorldStale = false;
}

Affine3 Transform::LocalMatrix() const {
    if (m_bAxesStale) {
        const Quaternion q = localRotation();
        m_localAxes[0] = q * Vec3{m_localScale.x, 0, 0};
        m_localAxes[1] = q * Vec3{0, m_localScale.y, 0};
        m_localAxes[2] = q * Vec3{0, 0, m_localScale.z};
        m_bAxesStale = false;
    }
    Affine3 m;
    m.cx = m_localAxes[0];
    m.cy = m_localAxes[1];
    m.cz = m_localAxes[2];
    m.t = m_localPosition;
    return m;
}

const Affine3& Transform::WorldMatrix() const {
    UpdateWorld();
    return m_world;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(m_parent ? m_parent->WorldMatrix().Inverse().Point(p) : p);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return m_worldRotation;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(m_parent ? m_parent->rotation().Inverse() * q : q);
}

// Multiplies component by component up the chain, without regard to rotation: (2, 2, 2) over (0.5,
// 1, 1) gives (1, 2, 2).
Vec3 Transform::worldScale() const {
    return m_parent ? Vec3::Scale(m_parent->worldScale(), m_localScale) : m_localScale;
}

void Transform::SetParent(Transform* pParent, bool bWorldPositionStays) {
    const bool bLoop = pParent == this || (pParent && pParent->IsChildOf(*this));
    CK_ASSERT(!bLoop, "an object cannot go under itself or one of its children");
    if (pParent == m_parent || bLoop)
        return;
    // The world pose must be read before the links change, as afterwards it would be worked out
    // against the new parent.
    Vec3 pos = position();
    Quaternion rot = rotation();
    Vec3 scale = worldScale();
    if (m_parent) {
        auto& sib = m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    m_parent = pParent;
    if (m_parent)
        m_parent->m_children.push_back(this);
    m_owner.RefreshActiveInTree();
    m_bWorldStale = false;  // so that the whole subtree is marked
    Changed();
    if (bWorldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = m_parent ? m_parent->worldScale() : Vec3{1, 1, 1};
        // A world scale of 3 under a parent of 2 becomes 1.5 locally; under a parent near 0 it
        // stays 3.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
        SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
}

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < childCount() ? m_children[static_cast<size_t>(i)] : nullptr;
}

Transform* Transform::Find(const std::string& sPath) const {
    size_t slash = sPath.find('/');
    std::string head = sPath.substr(0, slash);
    for (Transform* c : m_children) {
        if (c->node().name != head)
            continue;
        if (slash == std::string::npos)
            return c;
        // For "a/b", a child "a" lacking "b" does not end the search: later siblings also named
        // "a" are tried.
        if (Transform* r = c->Find(sPath.substr(slash + 1)))
            return r;
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other)
            return true;
    return false;
}
