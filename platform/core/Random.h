#pragma once
#include <cstdint>

// One seedable generator for the whole game, so a run repeats from its seed.
class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [min, maxExclusive); answers min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    // Float in [0, 1].
    static float value();
    static uint64_t Seed();

private:
    static uint64_t Next();
};
