#pragma once

// The wall clock, for pacing real frames. The game's own clocks are in Time and never read
// this.
class Clock {
public:
    // Seconds since an arbitrary fixed moment; never goes back.
    static double Seconds();
    // Gives the processor away for about this long (nothing for zero or less).
    static void Sleep(double fSeconds);
};
