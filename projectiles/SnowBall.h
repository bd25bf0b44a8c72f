#pragma once
#include "projectiles/Ball.h"

class Template;

// The snowball: bursts on its first contact with anything but another thrown object. It
// hurts nothing itself; the enemy it touched slows down or freezes by its own rule.
class SnowBall : public Ball {
    CK_BEHAVIOUR(SnowBall, Ball)

public:
    ThrownKind kind() const override { return ThrownKind::SnowBall; }

public:
    // Template setting: the snow burst, which removes itself.
    const Template* prefabSmoke = nullptr;

    void OnContactBegin(const Contact& collision) override;
};
