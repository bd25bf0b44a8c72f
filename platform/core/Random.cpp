#include "platform/core/Random.h"

namespace {
uint64_t g_seed = 1;
uint64_t g_state = 0x9E3779B97F4A7C15ull;
}  // namespace

namespace {
// The splitmix64 finaliser: neighbouring seeds start far apart in the stream.
uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    g_seed = seed;
    g_state = Mix(seed + 0xD1B54A32D192ED03ull);
}

uint64_t Random::Seed() {
    return g_seed;
}

uint64_t Random::Next() {
    // splitmix64: small, fast and well distributed
    return Mix(g_state += 0x9E3779B97F4A7C15ull);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * value();
}

float Random::value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 can come out
    return static_cast<float>(Next() >> 40) / 16777215.f;
}
