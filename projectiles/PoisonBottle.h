#pragma once
#include "projectiles/Ball.h"

class Template;

// The poison bottle: bursts into a gas cloud on its first contact with anything but another
// thrown object, a wider and weaker hit than the bomb's.
class PoisonBottle : public Ball {
    CK_BEHAVIOUR(PoisonBottle, Ball)

public:
    ThrownKind kind() const override { return ThrownKind::Poison; }

public:
    // Template setting: the gas cloud, which removes itself.
    const Template* prefabSmoke = nullptr;

    static constexpr float kRadius = 1.5f;
    static constexpr int kDamage = 1;

    void OnContactBegin(const Contact& collision) override;
};
