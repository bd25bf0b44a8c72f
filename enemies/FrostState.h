#pragma once
#include "platform/core/MathTypes.h"

// The snowball rules soldiers and sorcerers share: snowballs in a series slow the enemy and
// the third freezes it; each slow-down ends when its last timer runs out, unless a freeze
// came first. The enemy applies the effects (speed, tint, damage) and schedules the timers;
// this keeps the count and the status.
class FrostState {
public:
    enum class FrozenStatus { None = 0, SlowDown = 1, Freeze = 2 };

    // The snowball of a series that freezes.
    static constexpr int kFreezeHits = 3;
    static constexpr int kFreezeDamage = 4;
    // How long after a snowball its slow-down timer runs out.
    static constexpr float kSlowDownSeconds = 5;
    // How long a soldier's freeze lasts (a freeze always defeats a sorcerer).
    static constexpr float kFreezeSeconds = 7;

    static Color SlowDownTint();
    static Color FreezeTint();

    // Counts a snowball hit and starts one more slow-down timer. True when this hit freezes:
    // the series reached kFreezeHits, or the enemy is frozen already.
    bool CountHit();
    void StartSlowDown() { m_frozenStatus = FrozenStatus::SlowDown; }
    void StartFreeze() { m_frozenStatus = FrozenStatus::Freeze; }
    // One slow-down timer ran out. True when that ends the slow-down: it was the last timer
    // running and no freeze has taken over (a freeze ends by its own timer).
    bool SlowDownTimerOver();
    // The series is over: no count, no status. The timers still running keep counting.
    void EndSeries();
    // A freeze ended: the timers still running no longer count.
    void DropTimers() { m_iSnowBallCounter = 0; }

    FrozenStatus Frozen() const { return m_frozenStatus; }
    int SnowBallHitCount() const { return m_iSnowBallHitCount; }
    int SnowBallCounter() const { return m_iSnowBallCounter; }

private:
    int m_iSnowBallHitCount = 0;
    FrozenStatus m_frozenStatus = FrozenStatus::None;
    int m_iSnowBallCounter = 0;  // slow-down timers still running
};
