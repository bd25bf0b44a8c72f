#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

class Node;

// A 3x4 affine matrix: columns are the images of the x, y, z axes, then the translation.
struct Affine3 {
    Vec3 cx{1, 0, 0}, cy{0, 1, 0}, cz{0, 0, 1}, t{};
    Vec3 Point(Vec3 p) const { return cx * p.x + cy * p.y + cz * p.z + t; }
    Vec3 Direction(Vec3 d) const { return cx * d.x + cy * d.y + cz * d.z; }
    Affine3 operator*(const Affine3& o) const {
        return {Direction(o.cx), Direction(o.cy), Direction(o.cz), Point(o.t)};
    }
    Affine3 Inverse() const;
    // Determinant of the xy block: negative when the object is mirrored on screen.
    float Det2D() const { return cx.x * cy.y - cy.x * cx.y; }
};

// Position, Euler rotation (degrees) and scale of an object, with parent and children.
// A turn of 180 degrees about x or y mirrors the object on the xy plane.
class Transform {
public:
    explicit Transform(Node& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Node& node() const { return m_owner; }

    // Setting what is already there changes nothing: the kept world poses of the subtree stay
    // (canvases and animations set the same values frame after frame).
    Vec3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p) {
        if (SameBits(p, m_localPosition))
            return;
        m_localPosition = p;
        ++m_changeStamp;
        Changed();
    }
    Vec3 localEulerAngles() const { return m_localEuler; }
    void SetLocalEulerAngles(Vec3 e) {
        if (SameBits(e, m_localEuler))
            return;
        m_localEuler = e;
        m_bRotationStale = true;
        m_bAxesStale = true;
        ++m_changeStamp;
        Changed();
    }
    Quaternion localRotation() const;
    void SetLocalRotation(Quaternion q) { SetLocalEulerAngles(q.EulerAngles()); }
    Vec3 localScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s) {
        if (SameBits(s, m_localScale))
            return;
        m_localScale = s;
        m_bAxesStale = true;
        ++m_changeStamp;
        Changed();
    }

    Vec3 position() const { return WorldMatrix().t; }
    void SetPosition(Vec3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quaternion::Euler(e)); }
    Vec3 worldScale() const;
    // Moves on whenever the local position, rotation or scale is given another value: a
    // reader that kept it knows, while it is the same, that none of them changed.
    unsigned changeStamp() const { return m_changeStamp; }

    void Translate(Vec3 d) { SetPosition(position() + d); }

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    Affine3 LocalMatrix() const;
    // Kept until this transform or a parent changes.
    const Affine3& WorldMatrix() const;
    Vec3 TransformPoint(Vec3 p) const { return WorldMatrix().Point(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return WorldMatrix().Inverse().Point(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }

    Transform* parent() const { return m_parent; }
    // Keeps the world pose by default, so a re-parented object stays where it is seen.
    void SetParent(Transform* pParent, bool bWorldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return m_children; }
    // A direct child by name, or a path "a/b" of names.
    Transform* Find(const std::string& sPath) const;
    Transform& root();
    bool IsChildOf(const Transform& other) const;

private:
    // Bit for bit, so that -0 replaces 0 and a NaN is always written.
    static bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
    // The world pose of this transform and everything under it must be worked out again.
    void Changed();
    void UpdateWorld() const;

    Node& m_owner;
    Vec3 m_localPosition{};
    Vec3 m_localEuler{};
    Vec3 m_localScale{1, 1, 1};
    unsigned m_changeStamp = 0;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    // Worked out on demand. A transform whose world pose is stale has stale children too,
    // so marking a subtree stops where it finds one already marked.
    mutable Quaternion m_localRotation{};
    mutable Quaternion m_worldRotation{};
    mutable Affine3 m_world{};
    // The local matrix's axes (rotation times scale): most changes move an object only.
    mutable Vec3 m_localAxes[3];
    mutable bool m_bAxesStale = true;
    mutable bool m_bRotationStale = true;
    mutable bool m_bWorldStale = true;
};
