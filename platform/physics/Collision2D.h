#pragma once
#include <array>

#include "platform/core/MathTypes.h"
#include "platform/physics/ContactPoint2D.h"

class Collider2D;
class GameObject;
class Rigidbody2D;

// A contact report, seen from the object that receives it. The pointers stay valid for the
// whole callback, also when an earlier callback destroyed the other object.
struct Collision2D {
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // the receiving object's collider
    GameObject* gameObject = nullptr;       // the other collider's object
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body; null when static
    Rigidbody2D* otherRigidbody = nullptr;  // the receiving collider's body
    // Velocity of the receiving body relative to the other one when the report was made.
    Vec2 relativeVelocity{};
    // Touching points (none in an exit report).
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};

    const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};
