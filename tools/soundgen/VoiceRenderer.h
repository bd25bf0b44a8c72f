#pragma once
#include <cstdint>
#include <vector>

#include "Recipe.h"

// Turns one voice, held for a gate time, into samples: oscillator, pitch movement, envelope,
// then the voice's own effects.
class VoiceRenderer {
public:
    // fNoteFreq > 0 plays that pitch; 0 plays the voice's own freq contour (or white noise).
    // The result lasts the gate, the release and the tail of the voice's delays. It is at unit
    // level: the voice's gain is applied where it is mixed, after its effects.
    static std::vector<double> Render(const Recipe::Voice& voice, double fNoteFreq, double fGate,
                                      uint64_t seed, int iRate);

private:
    // Gate plus release: the span over which the voice's contours stretch.
    static double Life(const Recipe::Voice& voice, double fGate);
    static double EnvelopeLevel(const Recipe::Envelope& env, double t, double fGate);
    // The level at t while the gate is still open.
    static double HeldLevel(const Recipe::Envelope& env, double t);
};
