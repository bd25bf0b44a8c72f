#pragma once
// Private to platform/physics (the game's folders cannot include detail/ headers): it sees Box2D.
#include <box2d/box2d.h>

#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Node.h"
#include "platform/physics/Affine2D.h"
#include "platform/physics/ShapePiece.h"

class Collider;
class Body;

// One Box2D body: a Body's, or the static body of an object whose colliders have no
// rigid body. Keeps the body, its fixtures and the object's transform in step.
class PhysicsBody {
public:
    static constexpr float kFar = 1e30f;

    PhysicsBody(b2World& world, Node& owner, Body* pComponent);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    b2Body& body() const { return *m_pBody; }
    Node& owner() const { return m_owner; }
    Body* component() const { return m_pComponent; }
    const std::vector<Collider*>& colliders() const { return m_colliders; }
    bool active() const { return m_bActive; }
    // The body's frame in world coordinates.
    Affine2D Pose() const;

    // A rigid body follows its component's enabled state and its `simulated` setting.
    void SetActive(bool bActive);
    void ApplySimulated();
    void ApplyType();
    void ApplyMass();
    // Leaves the simulation for good: its object is being destroyed.
    void Retire();

    void Attach(Collider& c);
    void Detach(Collider& c);
    // The collider's shape or settings changed: contacts go on when only the geometry did.
    // The new shapes wake what they reach only when some body sleeps.
    void Rebuild(Collider& c, bool bAnyAsleep = true);

    // Before a step: moves the body where code put the object, waking what it touches (and,
    // when some body sleeps, what its shapes now reach).
    void SyncFromTransform(bool bAnyAsleep);
    // Whether that would surely do nothing, known from the object's own transform alone: most
    // bodies stand still, and have neither parents nor colliders on children to look at.
    bool Unmoved() const {
        const Transform& t = m_owner.transform;
        return m_ownKey.stamp == t.changeStamp() && !t.parent() && m_parentKeys.empty() &&
               m_iChildColliders == 0;
    }
    // After a step: writes the simulated pose of a moving body to the object.
    void WriteBackToTransform();

private:
    bool TransformChanged();
    void RememberTransform();
    // Returns how far any point of the shapes may have moved; bWoken is set when shapes were
    // rebuilt, which wakes whatever they reach.
    float MoveToTransform(bool& bWoken, bool bAnyAsleep);
    void WakeAfterMove(float fMoved = kFar);
    // Wakes the bodies in contact with this one; after a jump (or a new shape) also those
    // its shapes now overlap.
    void WakeTouching(float fMoved = kFar);
    void NoteReach(const ShapePiece& piece);
    Affine2D InBodyMatrix(const Collider& c) const;
    void CreateFixtures(Collider& c);
    void DestroyFixtures(Collider& c);
    // Fits the collider's fixtures to its shape and place on the body, leaving the broad
    // phase to the next setting of the pose.
    void Reshape(Collider& c);
    bool ReshapeInPlace(Collider& c);
    void CollectFixtures(const Collider& c);
    bool Owns(const Collider& c) const;

    // What every step reads of every body comes first, so that an unmoved body costs one
    // line of memory beside its transform.
    Node& m_owner;
    bool m_bActive = true;
    int m_iChildColliders = 0;  // colliders on child objects
    // The local poses of the object and of each parent up to the root, as they were when
    // the body last matched them: comparing them is far cheaper than a world matrix, and an
    // unmoved change stamp spares comparing them at all.
    struct KeyLink {
        const Transform* pTransform;
        unsigned stamp;
        Vec3 position, euler, scale;

        static KeyLink Of(const Transform& t);
        // Whether t still has these values (a new stamp on the same values is kept).
        bool Matches(const Transform& t);
    };
    KeyLink m_ownKey{};
    std::vector<KeyLink> m_parentKeys;
    b2World& m_world;
    Body* m_pComponent;
    b2Body* m_pBody = nullptr;
    std::vector<Collider*> m_colliders;
    std::vector<b2Fixture*> m_scratch;
    // Scale and mirroring of the object left over once the body's turn is taken out.
    Affine2D m_residual{};
    Vec2 m_syncedPosition{};
    float m_fSyncedAngle = 0;
    float m_fReach = 0;  // farthest shape point from the body's origin
};
