/*
 * Counts hits to decide on a freeze and running timers to decide when a slow-down ends; CountHit
 * reads the status the previous hit left, so the caller sets the new one afterwards.
 */
#include "enemies/FrostState.h"

Color FrostState::SlowDownTint() {
    return Color(19 / 255.f, 160 / 255.f, 236 / 255.f, 1);
}

Color FrostState::FreezeTint() {
    return Color(17 / 255.f, 113 / 255.f, 231 / 255.f, 1);
}

bool FrostState::CountHit() {
    // A frozen enemy's count stays where the freeze left it.
    if (m_frozenStatus == FrozenStatus::None)
        m_iSnowBallHitCount = 1;
    else if (m_frozenStatus == FrozenStatus::SlowDown)
        m_iSnowBallHitCount += 1;
    m_iSnowBallCounter += 1;
    return m_iSnowBallHitCount >= kFreezeHits;
}

bool FrostState::SlowDownTimerOver() {
    // Timers that run out during a freeze are not subtracted; DropTimers clears them.
    if (m_frozenStatus == FrozenStatus::Freeze)
        return false;
    m_iSnowBallCounter -= 1;
    return m_iSnowBallCounter == 0;
}

void FrostState::EndSeries() {
    m_iSnowBallHitCount = 0;
    m_frozenStatus = FrozenStatus::None;
}
