#pragma once
#include "projectiles/Ball.h"

class Template;

// The stone: its trigger area passes through enemies, hurting each one it crosses, and it
// breaks into three pieces on the ground.
class Stone : public Ball {
    CK_BEHAVIOUR(Stone, Ball)

public:
    ThrownKind kind() const override { return ThrownKind::Stone; }

public:
    // Template settings: the broken pieces, each with a rigid body.
    const Template* m_prefabSegment1 = nullptr;
    const Template* m_prefabSegment2 = nullptr;
    const Template* m_prefabSegment3 = nullptr;

    void OnAreaEnter(Collider& other) override;
};
