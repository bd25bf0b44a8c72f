#pragma once

// Clocks of the game loop. The engine writes them; every clock comes from the seconds
// handed to Engine::Tick, never from the wall clock.
class Time {
public:
    static inline float deltaTime = 0;  // scaled, clamped frame time (fixed step inside StepUpdate)
    static inline float realDeltaTime = 0;  // real seconds of this frame
    static inline float stepSeconds = 0.02f;
    static inline float scale = 1;
    static inline float time = 0;  // scaled seconds since start (fixed-step time inside StepUpdate)
    static inline float stepTime = 0;
    static inline float realTime = 0;  // real seconds since start
    static inline float maxDeltaTime = 1.f / 3.f;
    static inline int frame = 0;
    static inline bool inStep = false;

    static void Reset() {
        deltaTime = realDeltaTime = 0;
        stepSeconds = 0.02f;
        scale = 1;
        time = stepTime = realTime = 0;
        frame = 0;
        inStep = false;
    }
};
