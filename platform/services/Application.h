#pragma once

// Whether the player can see the game: its window has the input focus and the app is not in
// the background. The window reports the changes; behaviours read the flag each frame (a
// phone's loop may be frozen while in the background, so a flag read later is what counts).
class Application {
public:
    static bool isFocused() { return s_bWindowFocused && !s_bInBackground; }
    static bool isInBackground() { return s_bInBackground; }

    // Reported by the window, or by tests standing in for the system.
    static void SetWindowFocused(bool bFocused) { s_bWindowFocused = bFocused; }
    static void SetInBackground(bool bInBackground) { s_bInBackground = bInBackground; }
    // A new window starts with the player's attention.
    static void Reset() {
        s_bWindowFocused = true;
        s_bInBackground = false;
    }

private:
    static inline bool s_bWindowFocused = true;
    static inline bool s_bInBackground = false;
};
