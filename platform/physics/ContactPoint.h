#pragma once
#include "platform/core/MathTypes.h"

class Collider;

// One point where two colliders touch, seen from the object that receives the report.
struct ContactPoint {
    Vec2 point{};
    // Unit normal of the other collider's surface, pointing towards the receiving object.
    Vec2 normal{};
    // Negative when the shapes overlap.
    float separation = 0;
    Collider* collider = nullptr;       // the other collider
    Collider* otherCollider = nullptr;  // the receiving object's collider
};
