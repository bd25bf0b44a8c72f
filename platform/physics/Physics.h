#pragma once
#include <vector>

#include "platform/core/MathTypes.h"

class Collider;

// Scene-wide physics settings and queries.
class Physics {
public:
    static constexpr Vec2 kDefaultGravity{0, -9.81f};
    // Read before every physics step; a new physics world starts from kDefaultGravity.
    static inline Vec2 gravity = kDefaultGravity;

    // Every enabled collider on an active object overlapping the circle, triggers included;
    // radius 0 finds only the colliders that cover the centre.
    static std::vector<Collider*> CollidersInCircle(Vec2 center, float fRadius);
    // The same into a list kept by the caller, so that a query every frame allocates nothing.
    static void CollidersInCircle(Vec2 center, float fRadius, std::vector<Collider*>& results);
};
