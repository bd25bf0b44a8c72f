#pragma once
#include <array>
#include <cstddef>

// Paces a desktop window's frames from what the last ones drew. A screen that changes on most
// frames gets about 60 a second. One that changes on no more than 30 frames a second (a title
// gliding a pixel at a time) gets 30: it shows the same steps for half the work, and goes back
// to 60 as soon as every frame changes again. One left unchanged for half a second (a pause,
// the results) gets 10. Input brings the full rate back at once and keeps it for a second.
class FramePacer {
public:
    static constexpr double kFull = 1.0 / 60, kSlow = 1.0 / 30, kIdle = 0.1;

    // Called after each frame with the time (seconds on a steady clock), whether the frame was
    // drawn and whether input came in for it; answers the seconds from this frame's start to
    // the next one's.
    double AfterFrame(double fNow, bool bDrawn, bool bInput);

private:
    // Drawn frames counted over the last second: more than this is a screen in motion.
    static constexpr size_t kSlowDraws = 30;
    // Frames in a row drawn at the slow rate that bring the full rate back.
    static constexpr int kBackToFull = 15;
    static constexpr double kInputHold = 1.0, kIdleAfter = 0.5;

    std::array<double, kSlowDraws + 1> m_drawnAt{};  // the last drawn frames' times, a ring
    size_t m_iDrawn = 0;                             // drawn frames ever, to index the ring
    double m_fLastDrawn = 0, m_fLastInput = 0, m_fFullSince = 0;
    int m_iDrawnInARow = 0;
    bool m_bStarted = false, m_bSlow = false;
};
