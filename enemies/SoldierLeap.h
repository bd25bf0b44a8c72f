#pragma once
#include "enemies/Soldier.h"

// A plain soldier that, after a few strokes, now and then leaps one unit sideways along the
// tower face between a rest and its next stroke.
class SoldierLeap : public Soldier {
    CK_BEHAVIOUR(SoldierLeap, Soldier)

private:
    int m_iClimbCount = 0;
    int m_iLeapDirection = 1;
    static constexpr float m_fLeapDistance = 1.0f;

public:
    void Rest() override;
    // Called by the leap clip once "Leap" is set.
    void Leap();

    int ClimbCount() const { return m_iClimbCount; }
    int LeapDirection() const { return m_iLeapDirection; }

protected:
    void StepUpdate() override;
};
