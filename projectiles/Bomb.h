#pragma once
#include "platform/core/Object.h"
#include "projectiles/Ball.h"

class Node;
class Template;

// The bomb: explodes on its first contact with anything but another thrown object and
// damages every enemy within kRadius.
class Bomb : public Ball {
    CK_BEHAVIOUR(Bomb, Ball)

public:
    ThrownKind kind() const override { return ThrownKind::Bomb; }

public:
    // Template settings: the fuse's flame (part of the bomb) and the explosion effect.
    Ref<Node> m_fire;
    const Template* m_prefabExplosion = nullptr;

    static constexpr float kRadius = 1.0f;
    static constexpr int kDamage = 4;
    static constexpr float kExplosionSeconds = 1.5f;

    void OnContactBegin(const Contact& collision) override;

protected:
    void Update() override;
};
