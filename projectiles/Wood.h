#pragma once
#include "projectiles/Ball.h"

// The log: when it touches the ground or a wall it frees the next throw at once, lies still
// for a second, fades over the next and is removed.
class Wood : public Ball {
    CK_BEHAVIOUR(Wood, Ball)

public:
    ThrownKind kind() const override { return ThrownKind::Wood; }

private:
    bool m_bFadeOut = false;
    float m_fTimeCounter = 0;

public:
    void FadeOut() override;
    bool IsFadingOut() const { return m_bFadeOut; }

protected:
    void Update() override;
    // Replaces the ball's rule: the gate is released once, here only if it never faded.
    void OnDestroy() override;
};
