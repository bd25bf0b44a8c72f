#pragma once
#include <vector>

#include "Recipe.h"

// The filters, drive and delays of a voice or of the whole mix, run in the order written.
class EffectChain {
public:
    // How long the chain rings on after its input falls silent (the echoes of its delays).
    static double TailSeconds(const std::vector<Recipe::Effect>& effects);

    // Processes samples in place. Cutoff contours stretch over the first fLife seconds; the
    // buffer must already hold room for the tail.
    static void Apply(const std::vector<Recipe::Effect>& effects, std::vector<double>& samples,
                      double fLife, int iRate);

private:
    static void Filter(const Recipe::Effect& effect, std::vector<double>& samples, double fLife,
                       int iRate);
    static void Drive(const Recipe::Effect& effect, std::vector<double>& samples);
    static void Delay(const Recipe::Effect& effect, std::vector<double>& samples, int iRate);
};
