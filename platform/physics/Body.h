#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

class PhysicsBody;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };
enum class SleepMode { NeverSleep, StartAwake, StartAsleep };
// Continuous keeps a fast small body from passing through other moving bodies in one step
// (bodies never pass through static ones).
enum class ContactDetection { Discrete, Continuous };

// A body in the 2D physics world. Colliders on its object and on children without a body of
// their own move with it; after each step its pose is written to the object's transform, and
// a transform set by code moves the body before the next step. It can be added at run time.
class Body : public Component {
public:
    const char* TypeName() const override { return "Body"; }

    BodyType bodyType() const { return m_type; }
    void SetBodyType(BodyType type);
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
    SleepMode sleepMode() const { return m_sleepMode; }
    void SetSleepMode(SleepMode mode);
    ContactDetection collisionDetection() const { return m_collisionDetection; }
    void SetContactDetection(ContactDetection mode);

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float fDegreesPerSecond);
    Vec2 position() const;
    float rotation() const;  // degrees

    // Force: acts during the next step. Impulse: the velocity changes by impulse / mass now.
    void ApplyForce(Vec2 force);
    void ApplyImpulse(Vec2 impulse);

    bool IsAsleep() const;
    bool IsAwake() const { return !IsAsleep(); }
    void WakeUp();
    void Sleep();

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;

    BodyType m_type = BodyType::Dynamic;
    float m_fMass = 1;
    bool m_bSimulated = true;
    float m_fGravityScale = 1;
    float m_fDrag = 0;
    float m_fAngularDrag = 0.05f;
    SleepMode m_sleepMode = SleepMode::StartAwake;
    ContactDetection m_collisionDetection = ContactDetection::Discrete;
    // What the body starts with when it is made.
    Vec2 m_velocity{};
    float m_fAngularVelocity = 0;
    Vec2 m_pendingForce{};
    PhysicsWorld* m_pWorld = nullptr;
    PhysicsBody* m_pBody = nullptr;
};
