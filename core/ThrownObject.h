#pragma once
#include "kinds/ThrownKind.h"
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"

class Node;

// What the match rules and the field (ground, walls) know of an object the player throws;
// the projectiles implement it. The rules pick which reaction applies by its kind.
class ThrownObject : public Behaviour {
    CK_BEHAVIOUR(ThrownObject, Behaviour)

public:
    virtual ThrownKind kind() const = 0;
    // Whether the object is a thrown object of that kind.
    static bool Is(const Node& obj, ThrownKind kind);

    // Called once by the match controller right after the instance is created.
    virtual void OnThrow(Vec2 vec2Force) = 0;
    // The log comes to rest on the ground or a wall: it lies there, fades and goes by itself.
    virtual void FadeOut() {}
    // The big ball reaches the ground and breaks apart; the ground removes it right after.
    virtual void Crash() {}
};
