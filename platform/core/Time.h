#pragma once

// Clocks of the game loop. The engine writes them; every clock comes from the seconds
// handed to Engine::Tick, never from the wall clock.
class Time {
public:
    static inline float deltaTime =
        0;  // scaled, clamped frame time (fixed step inside FixedUpdate)
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1;
    static inline float time =
        0;  // scaled seconds since start (fixed-step time inside FixedUpdate)
    static inline float fixedTime = 0;
    static inline float unscaledTime = 0;
    static inline float realtimeSinceStartup = 0;
    static inline float maximumDeltaTime = 1.f / 3.f;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        fixedDeltaTime = 0.02f;
        timeScale = 1;
        time = fixedTime = unscaledTime = realtimeSinceStartup = 0;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};
