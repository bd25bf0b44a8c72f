#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/FramePacer.h"

namespace {

// A screen whose picture moves fPixelsPerSecond (a frame is drawn when it moved a whole pixel),
// paced by the pacer from fFrom to fTo; answers the intervals asked for after each frame.
// Input comes with the first frame at or after fInputAt.
struct PacedScreen {
    FramePacer pacer;
    double t = 0;
    std::vector<double> Glide(double fPixelsPerSecond, double fTo, double fInputAt = -1) {
        std::vector<double> intervals;
        while (t < fTo) {
            const double fNext = t + (intervals.empty() ? FramePacer::kFull : intervals.back());
            const bool bDrawn =
                std::floor(fPixelsPerSecond * fNext) != std::floor(fPixelsPerSecond * t);
            const bool bInput = fInputAt >= 0 && t <= fInputAt && fInputAt < fNext;
            t = fNext;
            intervals.push_back(pacer.AfterFrame(t, bDrawn, bInput));
        }
        return intervals;
    }
};

int Count(const std::vector<double>& v, double fInterval) {
    int n = 0;
    for (double d : v)
        n += d == fInterval;
    return n;
}

}  // namespace

TEST(FramePacerTest, TheRateFollowsHowFastThePictureMoves) {
    struct Case {
        double fPixelsPerSecond;
        double fSettled;  // the interval after the first second
    };
    for (const Case& c :
         {Case{120, FramePacer::kFull}, Case{62, FramePacer::kFull}, Case{28, FramePacer::kSlow},
          Case{26, FramePacer::kSlow}, Case{8, FramePacer::kSlow}}) {
        PacedScreen run;
        run.Glide(c.fPixelsPerSecond, 1.2);
        const std::vector<double> later = run.Glide(c.fPixelsPerSecond, 5);
        EXPECT_EQ(Count(later, c.fSettled), int(later.size())) << c.fPixelsPerSecond << " px/s";
    }
}

TEST(FramePacerTest, MotionThatOutrunsTheSlowRateGetsTheFullOneBackWithinHalfASecond) {
    PacedScreen run;
    run.Glide(26, 2);
    ASSERT_EQ(run.Glide(26, 2.1).back(), FramePacer::kSlow);
    const std::vector<double> fast = run.Glide(200, 2.6);
    EXPECT_EQ(fast.back(), FramePacer::kFull);
    EXPECT_EQ(Count(run.Glide(200, 4), FramePacer::kSlow), 0);
}

TEST(FramePacerTest, AnUnchangedScreenIsPacedDownAndInputBringsTheFullRateAtOnce) {
    PacedScreen run;
    run.Glide(0, 0.6);
    const std::vector<double> still = run.Glide(0, 2);
    EXPECT_EQ(Count(still, FramePacer::kIdle), int(still.size()));
    // A tap on the still screen, then on a slowly drifting one: the full rate for a second.
    for (double fPixelsPerSecond : {0.0, 26.0}) {
        const double tap = run.t + 0.05;
        const std::vector<double> after = run.Glide(fPixelsPerSecond, tap + 0.9, tap);
        EXPECT_EQ(after.back(), FramePacer::kFull) << fPixelsPerSecond << " px/s";
        EXPECT_NE(run.Glide(fPixelsPerSecond, tap + 2.5).back(), FramePacer::kFull);
    }
}
