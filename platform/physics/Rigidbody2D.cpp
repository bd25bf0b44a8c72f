/*
 * Keeps a body's settings in the component and passes them on to the Box2D body while there is
 * one. Until then the setters fill the fields the body starts with, and the getters answer from
 * those fields or the transform; afterwards velocity, position and rotation are read from the live
 * body. Angles are degrees here and radians in Box2D. Changing the type or simulated flag and
 * disabling call DispatchContacts right after, so reports they cause need not wait for the next
 * step.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
constexpr float kMinMass = 1e-4f;
constexpr float kMaxMass = 1e6f;
}  // namespace

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (m_type == type)
        return;
    m_type = type;
    if (!m_pBody)
        return;
    m_pBody->ApplyType();
    // m_pWorld is used unchecked: it must be set whenever m_pBody is.
    m_pWorld->DispatchContacts();
}

void Rigidbody2D::SetMass(float fMass) {
    // Written as a negated range test so that NaN fails it too. NaN and 0 become 1e-4, 2e6 becomes
    // 1e6.
    if (!(fMass >= kMinMass && fMass <= kMaxMass)) {
        Debug::LogWarning("Rigidbody2D on '" + gameObject().name + "': mass " +
                          std::to_string(fMass) + " is out of range, clamped");
        fMass = fMass > kMinMass ? kMaxMass : kMinMass;
    }
    m_fMass = fMass;
    if (m_pBody)
        m_pBody->ApplyMass();
}

void Rigidbody2D::SetSimulated(bool bSimulated) {
    if (m_bSimulated == bSimulated)
        return;
    m_bSimulated = bSimulated;
    if (!m_pBody)
        return;
    m_pBody->ApplySimulated();
    m_pWorld->DispatchContacts();
}

void Rigidbody2D::SetGravityScale(float fScale) {
    m_fGravityScale = fScale;
    if (m_pBody)
        m_pBody->body().SetGravityScale(fScale);
}

void Rigidbody2D::SetDrag(float fDrag) {
    // Negative drag counts as 0: as Box2D damping it would add speed.
    m_fDrag = std::max(fDrag, 0.f);
    if (m_pBody)
        m_pBody->body().SetLinearDamping(m_fDrag);
}

void Rigidbody2D::SetAngularDrag(float fDrag) {
    m_fAngularDrag = std::max(fDrag, 0.f);
    if (m_pBody)
        m_pBody->body().SetAngularDamping(m_fAngularDrag);
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    m_sleepMode = mode;
    if (!m_pBody)
        return;
    // On a live body StartAwake and StartAsleep do the same, allowing sleep; NeverSleep also wakes
    // it, as Box2D does when sleeping is forbidden.
    m_pBody->body().SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
    m_collisionDetection = mode;
    if (m_pBody)
        m_pBody->body().SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

Vec2 Rigidbody2D::velocity() const {
    if (!m_pBody)
        return m_velocity;
    // The steps change the body's velocity but not m_velocity, which still holds the last value
    // set.
    const b2Vec2& v = m_pBody->body().GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    m_velocity = velocity;
    if (m_pBody)
        m_pBody->body().SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
    return m_pBody ? m_pBody->body().GetAngularVelocity() * Mathf::Rad2Deg : m_fAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float fDegreesPerSecond) {
    m_fAngularVelocity = fDegreesPerSecond;
    if (m_pBody)
        m_pBody->body().SetAngularVelocity(fDegreesPerSecond * Mathf::Deg2Rad);
}

Vec2 Rigidbody2D::position() const {
    if (!m_pBody)
        return transform().position().xy();
    // After code has moved the transform, this is still the body's old place until the next
    // physics step takes the move over.
    const b2Vec2& p = m_pBody->body().GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return m_pBody ? m_pBody->body().GetAngle() * Mathf::Rad2Deg : transform().eulerAngles().z;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!m_pBody) {
        // Not in the world yet: the body starts with what was given.
        if (m_type != RigidbodyType2D::Dynamic)
            return;
        // An impulse of 6 on mass 2 adds 3 to the starting velocity; forces add up until the body
        // is made. SetMass keeps the divisor above zero.
        if (mode == ForceMode2D::Impulse)
            m_velocity += force / m_fMass;
        else
            m_pendingForce += force;
        return;
    }
    if (mode == ForceMode2D::Impulse)
        m_pBody->body().ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        m_pBody->body().ApplyForceToCenter({force.x, force.y}, true);
}

bool Rigidbody2D::IsSleeping() const {
    // Without a body the answer is false, so IsAwake is true.
    return m_pBody && !m_pBody->body().IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (m_pBody)
        m_pBody->body().SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (m_pBody)
        m_pBody->body().SetAwake(false);
}

void Rigidbody2D::Awake() {
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->AdoptColliders(*this);
}

void Rigidbody2D::OnEnable() {
    if (m_pBody)
        m_pBody->SetActive(true);
}

void Rigidbody2D::OnDisable() {
    if (!m_pBody)
        return;
    m_pBody->SetActive(false);
    m_pWorld->DispatchContacts();
}

void Rigidbody2D::OnRemove() {
    if (m_pWorld)
        m_pWorld->RemoveRigidbody(*this);
}
