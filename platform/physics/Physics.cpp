/*
 * Circle queries answered by the running physics world: the list is emptied before the world is
 * looked up, so without a world callers get no colliders.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

std::vector<Collider*> Physics::CollidersInCircle(Vec2 center, float fRadius) {
    std::vector<Collider*> results;
    CollidersInCircle(center, fRadius, results);
    return results;
}

void Physics::CollidersInCircle(Vec2 center, float fRadius, std::vector<Collider*>& results) {
    results.clear();
    if (const PhysicsWorld* world = PhysicsWorld::Find())
        world->OverlapCircle(center, fRadius, results);
}
