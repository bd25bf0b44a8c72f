#pragma once
#include <cstdint>

// Small, fast generator (splitmix64) so that noise is the same on every build and machine.
class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : m_state(seed) {}

    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [-1, 1).
    double Bipolar() { return static_cast<double>(Next() >> 11) * 0x1.0p-52 - 1.0; }

    // Mixes several numbers into one seed, so neighbouring voices get unrelated noise.
    static uint64_t Mix(uint64_t a, uint64_t b) { return SeededRandom(a * 31 + b).Next(); }

private:
    uint64_t m_state;
};
