/*
 * Turns SDL's performance counter into seconds and sleeps in whole milliseconds, dropping any
 * fraction of one.
 */
#include "platform/core/Clock.h"

#include <SDL.h>

double Clock::Seconds() {
    static const double frequency = double(SDL_GetPerformanceFrequency());
    return double(SDL_GetPerformanceCounter()) / frequency;
}

void Clock::Sleep(double fSeconds) {
    if (fSeconds > 0)
        SDL_Delay(Uint32(fSeconds * 1000.0));
}
