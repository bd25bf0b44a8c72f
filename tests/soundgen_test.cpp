#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "LevelPlan.h"
#include "LoudnessMeter.h"
#include "RecipeError.h"
#include "RecipeParser.h"
#include "SpectrumProfile.h"
#include "Synthesizer.h"

namespace {

// fPhase is in radians. The length is cut down to whole samples: 0.03 s at 22050 gives 661, not
// 661.5.
std::vector<double> Sine(double fHz, double fAmplitude, double fSeconds, int iRate,
                         double fPhase = 0) {
    std::vector<double> s(static_cast<size_t>(fSeconds * iRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = fAmplitude *
               std::sin(2 * std::numbers::pi * fHz * static_cast<double>(i) / iRate + fPhase);
    return s;
}

std::vector<double> Render(const std::string& sRecipe) {
    return Synthesizer::Render(RecipeParser::Parse(sRecipe, "test.snd"));
}

}  // namespace

// The reference point of the loudness scale: a full-scale 997 Hz sine reads -3.01, at any rate
// the game renders at; a burst shorter than the window is measured with the silence after it.
TEST(LoudnessMeterTest, ReadsTheReferenceSineAtEveryRate) {
    for (int iRate : {22050, 44100, 48000}) {
        SCOPED_TRACE(iRate);
        EXPECT_NEAR(LoudnessMeter::LoudestWindow(Sine(997, 1.0, 1.0, iRate), iRate), -3.01, 0.1);
        // A tenth of the amplitude is 20 dB less: -3.01 - 20 = -23.01.
        EXPECT_NEAR(LoudnessMeter::LoudestWindow(Sine(997, 0.1, 1.0, iRate), iRate), -23.01, 0.1);
        // Sound fills only 0.3 of the window, which costs 10 * log10(0.3) = -5.23 dB and leaves
        // about -8.24.
        EXPECT_NEAR(LoudnessMeter::LoudestWindow(Sine(997, 1.0, 0.03, iRate), iRate),
                    -3.01 + 10 * std::log10(0.3), 0.2);
    }
    // A NaN would fail this comparison, so silence has to give an ordered, very low level.
    EXPECT_LT(LoudnessMeter::LoudestWindow(std::vector<double>(100, 0.0), 22050), -150);
}

TEST(LoudnessMeterTest, TruePeakFindsTheCrestBetweenSamples) {
    // A quarter-rate sine sampled 45 degrees off its crest: every sample is at -3 dB.
    // Tapered at both ends: a sine cut off at full level really would overshoot there.
    std::vector<double> s = Sine(22050 / 4.0, 1.0, 0.1, 22050, std::numbers::pi / 4);
    // The signal has 2205 samples, so 1405 stay at full level between the two ramps.
    for (size_t i = 0; i < 400; ++i) {
        const double fTaper = static_cast<double>(i) / 400;
        s[i] *= fTaper;
        s[s.size() - 1 - i] *= fTaper;
    }
    double fSamplePeak = 0;
    for (double v : s)
        fSamplePeak = std::max(fSamplePeak, std::abs(v));
    // Each untapered sample is sin(45 degrees) = 0.707 in size, and 20 * log10(0.707) = -3.01.
    EXPECT_NEAR(LoudnessMeter::Decibels(fSamplePeak), -3.01, 0.05);
    EXPECT_NEAR(LoudnessMeter::TruePeak(s), 0.0, 0.3);
}

TEST(LoudnessMeterTest, AttackIsTheTimeToHalfThePeak) {
    std::vector<double> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<double>(i) / 999.0;
    // At 1000 samples a second, sample 500 is the first to reach half the peak (500 / 999), hence
    // 0.5 s.
    EXPECT_NEAR(LoudnessMeter::AttackSeconds(ramp, 1000), 0.5, 0.002);
}

TEST(SpectrumProfileTest, CentroidSharesAndLikeness) {
    const int iRate = 22050;
    const SpectrumProfile low(Sine(200, 0.5, 0.5, iRate), iRate);
    const SpectrumProfile mid(Sine(1000, 0.5, 0.5, iRate), iRate);
    const SpectrumProfile high(Sine(7000, 0.5, 0.5, iRate), iRate);
    EXPECT_NEAR(mid.Centroid(), 1000, 30);
    EXPECT_GT(mid.Share(300, 3000), 0.99);
    EXPECT_LT(low.Share(300, 3000), 0.01);
    // The upper bound lies far above half the sample rate (11025 Hz), which makes the band
    // open-ended.
    EXPECT_GT(high.Share(5000, 1e9), 0.99);
    EXPECT_NEAR(mid.Similarity(mid), 1.0, 1e-9);
    EXPECT_LT(low.Similarity(high), 0.01);
}

TEST(SpectrumProfileTest, TheAttackCountsAsMuchAsTheRest) {
    // A 1 kHz strike at the first sample, then an equal 200 Hz one later on: half the power
    // is in the mid band, however the analysis frames fall.
    const int iRate = 22050;
    std::vector<double> s = Sine(1000, 0.5, 0.03, iRate);
    s.resize(static_cast<size_t>(0.2 * iRate), 0.0);
    const std::vector<double> low = Sine(200, 0.5, 0.03, iRate);
    s.insert(s.end(), low.begin(), low.end());
    EXPECT_NEAR(SpectrumProfile(s, iRate).Share(300, 3000), 0.5, 0.03);
}

TEST(SynthesizerLevelTest, EachKindIsMadeToItsLoudness) {
    for (const auto& [sKind, kind] : {std::pair{"ui", Recipe::Kind::Ui},
                                      {"combat", Recipe::Kind::Combat},
                                      {"event", Recipe::Kind::Event}}) {
        SCOPED_TRACE(sKind);
        const std::string sRecipe =
            std::string("sound kind=") + sKind + " trim=-0.5\nlayer sine len=0.3\n  freq 440\n";
        // The trim adds to the target of the kind. The samples are measured as 22050 Hz, so Render
        // has to produce that rate.
        EXPECT_NEAR(LoudnessMeter::LoudestWindow(Render(sRecipe), 22050),
                    LevelPlan::TargetLufs(kind) - 0.5, 0.05);
    }
}

TEST(SynthesizerLevelTest, RefusesWhatCannotMeetItsLevel) {
    struct Case {
        const char* recipe;
        const char* says;
    };
    for (const Case& c : {
             // A lone click: at combat loudness its peak would pass full scale.
             Case{"sound kind=combat\nlayer noise len=0.0005\n  env 0.0001 0.0005 0 0.0001\n",
                  "true peak"},
             Case{"layer sine len=0.1\n  freq 440\n", "kind="},
             Case{"sound kind=loud\nlayer sine len=0.1\n  freq 440\n", "unknown kind"},
             Case{"sound kind=ui trim=3\nlayer sine len=0.1\n  freq 440\n", "trim"},
             Case{"sound kind=music\nlayer sine len=0.1\n  freq 440\n", "loop"},
             Case{"sound kind=ui contact=wood\nlayer sine len=0.1\n  freq 440\n", "contact"},
         }) {
        SCOPED_TRACE(c.recipe);
        try {
            // A recipe that gets past this call is recorded as a failure without stopping the
            // remaining cases.
            Render(c.recipe);
            ADD_FAILURE() << "rendered";
        } catch (const RecipeError& error) {
            // The fragment ties the refusal to its cause; a recipe refused for another reason
            // fails here.
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}
