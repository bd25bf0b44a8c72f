#pragma once
#include <string>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/Affine2D.h"
#include "platform/physics/ShapePiece.h"
#include "platform/physics/Surface.h"

class PhysicsBody;
class PhysicsWorld;
class Body;

// A shape in the 2D physics world. It moves with the nearest Body on its object or a
// parent; without one it belongs to a static body that follows its object's transform. The
// object's scale and mirroring apply to the shape. Enabling and disabling the component (or
// its object) adds and removes the shape.
class Collider : public Component {
public:
    const char* TypeName() const override { return "Collider"; }

    bool isTrigger() const { return m_bTrigger; }
    void SetIsTrigger(bool bTrigger);
    // Shift of the shape in the object's own coordinates.
    Vec2 offset() const { return m_offset; }
    void SetOffset(Vec2 offset);
    const Surface& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(const Surface& material);

    // World box around the shape where the physics world has it.
    Bounds bounds() const;
    // The point of the shape nearest to p; p itself when p lies inside.
    Vec2 ClosestPoint(Vec2 p) const;
    // The body the shape moves with; null for a static collider without one.
    Body* body() const;
    const std::string& tag() const;
    const std::string& name() const;
    // The shape in world coordinates as convex pieces.
    void WorldPieces(std::vector<ShapePiece>& out) const;

protected:
    Collider() = default;
    // The shape in the object's own coordinates, offset included.
    virtual void BuildLocalPieces(std::vector<ShapePiece>& out) const = 0;
    // Subclasses call this when their geometry changed.
    void ShapeChanged();

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;

    const std::vector<ShapePiece>& LocalPieces() const;
    // Object coordinates to world coordinates as the physics world sees them.
    Affine2D PhysicsMatrix() const;
    void Refresh();

    bool m_bTrigger = false;
    Vec2 m_offset{};
    Surface m_material{};
    mutable std::vector<ShapePiece> m_localPieces;
    mutable bool m_bPiecesBuilt = false;
    PhysicsWorld* m_pWorld = nullptr;
    PhysicsBody* m_pBody = nullptr;
    Affine2D m_inBody{};  // object coordinates to the body's frame
    bool m_bWarnedDegenerate = false;
};
