#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

class PhysicsBody;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };
// Continuous keeps a fast small body from passing through other moving bodies in one step
// (bodies never pass through static ones).
enum class CollisionDetectionMode2D { Discrete, Continuous };

// A body in the 2D physics world. Colliders on its object and on children without a body of
// their own move with it; after each step its pose is written to the object's transform, and
// a transform set by code moves the body before the next step. It can be added at run time.
class Rigidbody2D : public Component {
public:
    const char* TypeName() const override { return "Rigidbody2D"; }

    RigidbodyType2D bodyType() const { return m_type; }
    void SetBodyType(RigidbodyType2D type);
    // Kilograms, whatever the colliders' size.
    float mass() const { return m_fMass; }
    void SetMass(float fMass);
    // Off: the body takes no part in the simulation and touches nothing.
    bool simulated() const { return m_bSimulated; }
    void SetSimulated(bool bSimulated);
    float gravityScale() const { return m_fGravityScale; }
    void SetGravityScale(float fScale);
    float drag() const { return m_fDrag; }
    void SetDrag(float fDrag);
    float angularDrag() const { return m_fAngularDrag; }
    void SetAngularDrag(float fDrag);
    RigidbodySleepMode2D sleepMode() const { return m_sleepMode; }
    void SetSleepMode(RigidbodySleepMode2D mode);
    CollisionDetectionMode2D collisionDetection() const { return m_collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode2D mode);

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float fDegreesPerSecond);
    Vec2 position() const;
    float rotation() const;  // degrees

    // Force: acts during the next step. Impulse: the velocity changes by impulse / mass now.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void WakeUp();
    void Sleep();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRemove() override;

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;

    RigidbodyType2D m_type = RigidbodyType2D::Dynamic;
    float m_fMass = 1;
    bool m_bSimulated = true;
    float m_fGravityScale = 1;
    float m_fDrag = 0;
    float m_fAngularDrag = 0.05f;
    RigidbodySleepMode2D m_sleepMode = RigidbodySleepMode2D::StartAwake;
    CollisionDetectionMode2D m_collisionDetection = CollisionDetectionMode2D::Discrete;
    // What the body starts with when it is made.
    Vec2 m_velocity{};
    float m_fAngularVelocity = 0;
    Vec2 m_pendingForce{};
    PhysicsWorld* m_pWorld = nullptr;
    PhysicsBody* m_pBody = nullptr;
};
