/*
 * Keeps a body's settings in its own fields and, once a PhysicsBody exists, passes each change
 * through to it, so setters work before and after the body enters the world. Reads of motion and
 * pose prefer the live Box2D body and fall back to the stored velocity or the transform. Angles
 * are degrees at this interface and radians in Box2D. The paths that dispatch contacts use
 * m_pWorld after testing only m_pBody, so a set m_pBody must imply a set m_pWorld.
 */
#include "platform/physics/Body.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsBody.h"

namespace {
constexpr float kMinMass = 1e-4f;
constexpr float kMaxMass = 1e6f;
}  // namespace

void Body::SetBodyType(BodyType type) {
    if (m_type == type)
        return;
    m_type = type;
    if (!m_pBody)
        return;
    m_pBody->ApplyType();
    m_pWorld->DispatchContacts();
}

void Body::SetMass(float fMass) {
    // Written as a negated range test so that NaN, which fails every comparison, is caught too.
    if (!(fMass >= kMinMass && fMass <= kMaxMass)) {
        Log::Warning("Body on '" + node().name + "': mass " + std::to_string(fMass) +
                     " is out of range, clamped");
        // 2e6 becomes kMaxMass, while 0, a negative mass or NaN becomes kMinMass; the mass
        // therefore stays above zero for the division in ApplyImpulse.
        fMass = fMass > kMinMass ? kMaxMass : kMinMass;
    }
    m_fMass = fMass;
    if (m_pBody)
        m_pBody->ApplyMass();
}

void Body::SetSimulated(bool bSimulated) {
    if (m_bSimulated == bSimulated)
        return;
    m_bSimulated = bSimulated;
    if (!m_pBody)
        return;
    m_pBody->ApplySimulated();
    m_pWorld->DispatchContacts();
}

void Body::SetGravityScale(float fScale) {
    m_fGravityScale = fScale;
    if (m_pBody)
        m_pBody->body().SetGravityScale(fScale);
}

void Body::SetDrag(float fDrag) {
    m_fDrag = std::max(fDrag, 0.f);
    if (m_pBody)
        m_pBody->body().SetLinearDamping(m_fDrag);
}

void Body::SetAngularDrag(float fDrag) {
    m_fAngularDrag = std::max(fDrag, 0.f);
    if (m_pBody)
        m_pBody->body().SetAngularDamping(m_fAngularDrag);
}

void Body::SetSleepMode(SleepMode mode) {
    m_sleepMode = mode;
    if (!m_pBody)
        return;
    // StartAwake and StartAsleep act alike here: both only permit sleeping. Forbidding it also
    // wakes a sleeping Box2D body.
    m_pBody->body().SetSleepingAllowed(mode != SleepMode::NeverSleep);
}

void Body::SetContactDetection(ContactDetection mode) {
    m_collisionDetection = mode;
    if (m_pBody)
        m_pBody->body().SetBullet(mode == ContactDetection::Continuous);
}

Vec2 Body::velocity() const {
    if (!m_pBody)
        return m_velocity;
    const b2Vec2& v = m_pBody->body().GetLinearVelocity();
    return {v.x, v.y};
}

void Body::SetVelocity(Vec2 velocity) {
    // Stored even when a live body takes the value; velocity() then reads the body, not this copy.
    m_velocity = velocity;
    if (m_pBody)
        m_pBody->body().SetLinearVelocity({velocity.x, velocity.y});
}

float Body::angularVelocity() const {
    return m_pBody ? m_pBody->body().GetAngularVelocity() * Math::Rad2Deg : m_fAngularVelocity;
}

void Body::SetAngularVelocity(float fDegreesPerSecond) {
    m_fAngularVelocity = fDegreesPerSecond;
    if (m_pBody)
        m_pBody->body().SetAngularVelocity(fDegreesPerSecond * Math::Deg2Rad);
}

Vec2 Body::position() const {
    if (!m_pBody)
        return transform().position().xy();
    const b2Vec2& p = m_pBody->body().GetPosition();
    return {p.x, p.y};
}

float Body::rotation() const {
    // Box2D does not wrap its angle, so two full counter-clockwise turns read as 720.
    return m_pBody ? m_pBody->body().GetAngle() * Math::Rad2Deg : transform().eulerAngles().z;
}

void Body::ApplyForce(Vec2 force) {
    if (!m_pBody) {
        // Not in the world yet: the force waits for the first step.
        if (m_type == BodyType::Dynamic)
            m_pendingForce += force;
        return;
    }
    // The true argument wakes a sleeping body, which would otherwise ignore the force.
    m_pBody->body().ApplyForceToCenter({force.x, force.y}, true);
}

void Body::ApplyImpulse(Vec2 impulse) {
    // An impulse of 6 on a mass of 2 adds 3 to the stored velocity; a later SetMass does not
    // rescale it.
    if (!m_pBody) {
        // Not in the world yet: the body starts with the velocity it was given.
        if (m_type == BodyType::Dynamic)
            m_velocity += impulse / m_fMass;
        return;
    }
    m_pBody->body().ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

bool Body::IsAsleep() const {
    // Without a live body this is false, so IsAwake() answers true.
    return m_pBody && !m_pBody->body().IsAwake();
}

void Body::WakeUp() {
    if (m_pBody)
        m_pBody->body().SetAwake(true);
}

void Body::Sleep() {
    // Box2D also zeroes the velocities and accumulated forces of a body put to sleep, so WakeUp
    // does not resume its motion.
    if (m_pBody)
        m_pBody->body().SetAwake(false);
}

void Body::OnCreate() {
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->AdoptColliders(*this);
}

void Body::OnActivate() {
    if (m_pBody)
        m_pBody->SetActive(true);
}

void Body::OnDeactivate() {
    if (!m_pBody)
        return;
    m_pBody->SetActive(false);
    m_pWorld->DispatchContacts();
}

void Body::OnRemove() {
    if (m_pWorld)
        m_pWorld->RemoveBody(*this);
}
