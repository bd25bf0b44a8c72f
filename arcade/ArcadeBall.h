#pragma once
#include "platform/core/Behaviour.h"
#include "platform/motion/Tween.h"

// The arcade's ball: swings left and right above the board with its physics off until the
// player drops it, then falls through the pegs under gravity.
class ArcadeBall : public Behaviour {
    CK_BEHAVIOUR(ArcadeBall, Behaviour)

public:
    // Where the swing starts, and how far and how fast it goes.
    static constexpr float kStartX = -1.f;
    static constexpr float kEndX = 1.f;
    static constexpr float kSwingY = 3.f;
    static constexpr float kSwingSeconds = 1.f;

    void Reset();
    void Fall();

    void OnContactBegin(const Contact& collision) override;

protected:
    void Start() override;

private:
    Tween m_swing;
};
