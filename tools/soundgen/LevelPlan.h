#pragma once
#include "Recipe.h"

// How loud each kind of sound is made, and the limits every sound keeps. Loudness is the
// loudest 100 ms, K-weighted (LoudnessMeter). Combat effects are the reference: interface
// ticks sit under them so they never startle, event cues near them, and the music far enough
// under them that no hit is masked.
class LevelPlan {
public:
    static constexpr double kToleranceDb = 2.0;            // a sound's loudness against its target
    static constexpr double kMaxTrimDb = 1.0;              // a recipe's own step off the target
    static constexpr double kMaxTruePeakDb = -3.0;         // headroom for the mixer
    static constexpr double kMaxShareAbove5k = 1.0 / 3.0;  // harshness on small speakers
    static constexpr double kMinMidShare = 0.4;  // combat, 300 Hz - 3 kHz: what a phone plays
    static constexpr double kMaxContactLikeness = 0.85;  // any two contact sounds
    // The one sound made bigger than its kind (the bomb) may sit this far over the target.
    static constexpr double kBiggestLiftDb = 3.0;
    // An effect must carry on a phone speaker, which plays little under 400 Hz.
    static constexpr double kSpeakerCutHz = 400.0;
    static constexpr double kMaxSpeakerLossDb = 6.0;
    // An intensity layer sits this far under the music, so piece and layer together stay
    // within the music's level.
    static constexpr double kLayerUnderDb = 8.0;
    // Music: its quietest 200 ms, the loop's seam included, against its median 200 ms.
    static constexpr double kMaxMusicDipDb = 6.0;
    static constexpr double kMaxAttackSeconds = 0.005;  // UI and combat: no lag after the act

    static double TargetLufs(Recipe::Kind kind) {
        switch (kind) {
            case Recipe::Kind::Ui:
                return -19.0;
            case Recipe::Kind::Combat:
                return -15.0;
            case Recipe::Kind::Event:
                return -16.0;
            case Recipe::Kind::Music:
                return -24.0;  // 9 dB under combat
        }
        return -15.0;
    }
    // What the synthesiser makes a recipe's sound to: its kind's target, lifted for the
    // biggest sound, plus its own trim.
    static double RecipeTargetLufs(const Recipe& recipe) {
        const double fLayer = recipe.over.empty() ? 0.0 : -kLayerUnderDb;
        return TargetLufs(recipe.kind) + (recipe.biggest ? kBiggestLiftDb : 0.0) + fLayer +
               recipe.trimDb;
    }
    // Longest a sound of the kind may last (music: any loop length).
    static double MaxSeconds(Recipe::Kind kind) {
        switch (kind) {
            case Recipe::Kind::Ui:
                return 1.0;
            case Recipe::Kind::Combat:
                return 1.5;
            case Recipe::Kind::Event:
                return 3.5;
            case Recipe::Kind::Music:
                return 120.0;
        }
        return 1.5;
    }
    static const char* Name(Recipe::Kind kind) {
        switch (kind) {
            case Recipe::Kind::Ui:
                return "ui";
            case Recipe::Kind::Combat:
                return "combat";
            case Recipe::Kind::Event:
                return "event";
            case Recipe::Kind::Music:
                return "music";
        }
        return "?";
    }
};
