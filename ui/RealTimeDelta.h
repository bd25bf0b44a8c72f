#pragma once
#include "platform/core/Time.h"

// Real seconds since the previous call, for animations that must run while the time scale
// is 0. A stamp of 0 means "not yet measured": the first call measures and answers 0.
inline float RealTimeDelta(float& fTimeAtLastFrame) {
    const float now = Time::realTime;
    if (fTimeAtLastFrame == 0)
        fTimeAtLastFrame = now;
    const float delta = now - fTimeAtLastFrame;
    fTimeAtLastFrame = now;
    return delta;
}
