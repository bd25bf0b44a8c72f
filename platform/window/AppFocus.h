#pragma once
#include <optional>

// Whether the player can see the game: its window has the input focus and the app is not in
// the background. The window reports the changes; behaviours read the flag each frame (a
// phone's loop may be frozen while in the background, so a flag read later is what counts).
class AppFocus {
public:
    static bool isFocused() {
        return s_scriptedFocus ? *s_scriptedFocus : s_bWindowFocused && !s_bInBackground;
    }
    static bool isInBackground() { return s_bInBackground; }

    // Reported by the window, or by tests standing in for the system.
    static void SetWindowFocused(bool bFocused) { s_bWindowFocused = bFocused; }
    static void SetInBackground(bool bInBackground) { s_bInBackground = bInBackground; }
    // A replay plays the attention its record saw, whatever the window says now; nullopt
    // hands the answer back to the window.
    static void ScriptFocus(std::optional<bool> focused) { s_scriptedFocus = focused; }
    // A new window starts with the player's attention.
    static void Reset() {
        s_bWindowFocused = true;
        s_bInBackground = false;
        s_scriptedFocus.reset();
    }

private:
    static inline bool s_bWindowFocused = true;
    static inline bool s_bInBackground = false;
    static inline std::optional<bool> s_scriptedFocus;
};
