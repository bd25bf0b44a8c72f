#pragma once
// Private to platform/physics (the game's folders cannot include detail/ headers): it sees Box2D.
#include <box2d/box2d.h>

// Makes shape the polygon of the corners v[0..n), exactly as b2PolygonShape::Set makes it, but
// without Set's search for their hull: the corners must already be welded and convex, and
// every corner must lie strictly left of every edge as Set's search tests it. False, and shape
// untouched, when they are not (Set then decides).
bool FillConvexPolygon(const b2Vec2* v, int n, b2PolygonShape& shape);
