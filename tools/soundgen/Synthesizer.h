#pragma once
#include <vector>

#include "Recipe.h"

// Renders a whole recipe: every layer and every note of every track mixed, the master effects
// run, a loop's tail folded back onto its start, and the result scaled to its
// kind's loudness.
class Synthesizer {
public:
    // Samples in [-1, 1] at the recipe's rate. Throws RecipeError for a recipe that renders
    // silence, which can only be a mistake, or that would peak too high at its loudness.
    static std::vector<double> Render(const Recipe& recipe);

private:
    static void MixIn(std::vector<double>& mix, const std::vector<double>& voice, double fStart,
                      double fGain, int iRate);
    static void Finish(const Recipe& recipe, std::vector<double>& mix);
};
