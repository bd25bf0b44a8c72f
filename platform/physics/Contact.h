#pragma once
#include <array>

#include "platform/core/MathTypes.h"
#include "platform/physics/ContactPoint.h"

class Collider;
class Node;
class Body;

// A contact report, seen from the object that receives it. The pointers stay valid for the
// whole callback, also when an earlier callback destroyed the other object.
struct Contact {
    Collider* collider = nullptr;       // the other collider
    Collider* otherCollider = nullptr;  // the receiving object's collider
    Node* node = nullptr;               // the other collider's object
    Body* body = nullptr;               // the other collider's body; null when static
    Body* otherBody = nullptr;          // the receiving collider's body
    // Velocity of the receiving body relative to the other one when the report was made.
    Vec2 relativeVelocity{};
    // Touching points (none in an exit report).
    int contactCount = 0;
    std::array<ContactPoint, 2> contacts{};

    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};
