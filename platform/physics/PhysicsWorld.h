#pragma once
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/MathTypes.h"

class Collider;
class PhysicsBody;
class Body;

// The 2D physics service, on Box2D. Each physics step: bodies whose objects code has moved
// (and whatever they reach) are moved and woken, the world steps (8 velocity and 3 position
// iterations), moving bodies are written back to their transforms, and the contact and
// trigger reports go out. Objects destroyed meanwhile leave the world with the rest of the
// step's removals; their partners then get exit reports.
class PhysicsWorld : public EngineSystem {
public:
    enum class DebugKind { Static, Kinematic, Dynamic, Sleeping, Trigger };
    struct DebugShape {
        std::vector<Vec2> outline;  // closed loop in world coordinates
        DebugKind kind;
    };

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running engine's physics world; null, with an error line, when it has none.
    static PhysicsWorld* Find();

    void OnPhysicsStep(float fDt) override;

    // Colliders overlapping the circle, in the order the broad phase finds them; radius 0
    // finds those covering the centre.
    void OverlapCircle(Vec2 center, float fRadius, std::vector<Collider*>& out) const;
    // Every collider's outline, for the debug overlay.
    std::vector<DebugShape> DebugShapes() const;
    // Bodies in the simulation, sleeping and switched-off ones included.
    int BodyCount() const;

private:
    friend class Collider;
    friend class Body;
    struct State;

    void AttachCollider(Collider& c);
    void DetachCollider(Collider& c);
    void RebuildCollider(Collider& c);
    PhysicsBody& BodyOf(Body& rb);
    // Moves the colliders that now belong to rb onto its body.
    void AdoptColliders(Body& rb);
    void RemoveBody(Body& rb);
    void DestroyBody(PhysicsBody& body);
    void DispatchContacts();
    void ForgetContacts(const Collider& c);

    std::unique_ptr<State> m_state;
};
