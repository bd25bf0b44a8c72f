#pragma once
#include <utility>
#include <vector>

#include "platform/core/MathTypes.h"

// Pointer input (mouse or touch, one pointer). Events are queued by the window or by tests
// and applied at the start of each frame, so "released this frame" is stable for the frame.
class Input {
public:
    enum class PointerEventType { Press, Move, Release };
    struct PointerEvent {
        PointerEventType type;
        Vec2 position;  // screen pixels, origin bottom-left, y up
    };

    static bool Released() { return s_bReleased; }
    static bool Pressed() { return s_bPressed; }
    static bool Held() { return s_bHeld; }
    static Vec2 pointerPosition() { return s_position; }

    static void Queue(PointerEvent e) { s_queue.push_back(e); }
    static void QueueTap(Vec2 screenPos) {
        Queue({PointerEventType::Press, screenPos});
        Queue({PointerEventType::Release, screenPos});
    }
    // Applies the queued events as this frame's pointer state; answers them for recorders.
    static const std::vector<PointerEvent>& BeginFrame();
    // The events BeginFrame applied this frame (recorders read them once input is in).
    static const std::vector<PointerEvent>& FrameEvents() { return s_frame; }
    // Drops what is queued for the next frame, the back key too (a replay puts its own events
    // in their place).
    static void DropQueued() {
        s_queue.clear();
        s_bBackQueued = false;
    }
    static void Reset();

    // The system's back key (a phone's back button), queued like the pointer's events. The
    // screen in front takes it in the frame it arrives (the title leaves the game, the match
    // scene does what its panel allows); one nobody took is dropped, never a quit.
    static void PressBack() { s_bBackQueued = true; }
    static bool TakeBack() { return std::exchange(s_bBack, false); }
    // Whether this frame brought the back key, taken or not yet (recorders read it once input
    // is in).
    static bool BackArrived() { return s_bBackArrived; }

private:
    static inline std::vector<PointerEvent> s_queue, s_frame;
    static inline bool s_bReleased = false, s_bPressed = false, s_bHeld = false;
    static inline Vec2 s_position{};
    static inline bool s_bBack = false, s_bBackQueued = false, s_bBackArrived = false;
};
