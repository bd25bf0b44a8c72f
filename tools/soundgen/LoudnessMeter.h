#pragma once
#include <vector>

// How loud a sound is to a listener, and how close it comes to full scale once converted back
// to an analogue signal. Samples in [-1, 1], mono.
class LoudnessMeter {
public:
    // The loudest 100 ms, K-weighted (ear-like: low end trimmed, presence lifted), in LUFS. A
    // sound shorter than the window is measured as it plays: followed by silence.
    static double LoudestWindow(const std::vector<double>& samples, int iRate);
    // The highest level between the samples too (4x oversampled), in dBFS.
    static double TruePeak(const std::vector<double>& samples);
    // Seconds from the start until the level first reaches half the peak (-6 dB).
    static double AttackSeconds(const std::vector<double>& samples, int iRate);
    static double Decibels(double fLevel);
};
