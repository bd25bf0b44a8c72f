/*
 * Circle queries over the running physics world: the returning form fills a fresh list through the
 * other, which empties it even when no world exists.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/PhysicsWorld.h"

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float fRadius) {
    std::vector<Collider2D*> results;
    OverlapCircleAll(center, fRadius, results);
    return results;
}

void Physics2D::OverlapCircleAll(Vec2 center, float fRadius, std::vector<Collider2D*>& results) {
    results.clear();
    if (const PhysicsWorld* world = PhysicsWorld::Find())
        world->OverlapCircle(center, fRadius, results);
}
