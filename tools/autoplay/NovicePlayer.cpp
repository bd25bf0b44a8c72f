/*
 * Picks the target with the smallest y that is neither a gem nor rising; the earlier one wins a
 * tie.
 */
#include "tools/autoplay/NovicePlayer.h"

const TargetTracker::Target* NovicePlayer::Choose(
    const std::vector<TargetTracker::Target>& targets) {
    const TargetTracker::Target* lowest = nullptr;
    for (const TargetTracker::Target& t : targets)
        if (t.kind != TargetTracker::Kind::Gem && !t.bRising &&
            (!lowest || t.position.y < lowest->position.y))
            lowest = &t;
    return lowest;
}
