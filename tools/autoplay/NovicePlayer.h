#pragma once
#include <vector>

#include "tools/autoplay/TargetTracker.h"

// How a newcomer plays, for the balance runs: a throw at the lowest enemy in view at most
// once a second, never at a gem on purpose; the first bonus card offered; never the weapon
// panel. The autoplayer follows it when asked to play as a novice.
class NovicePlayer {
public:
    static constexpr float kThrowGapSeconds = 1.f;
    // The card a newcomer takes: the first.
    static constexpr int kCard = 0;

    // The lowest enemy that can be hit; null when there is none.
    static const TargetTracker::Target* Choose(const std::vector<TargetTracker::Target>& targets);
};
