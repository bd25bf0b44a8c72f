#include "platform/core/Input.h"

const std::vector<Input::PointerEvent>& Input::BeginFrame() {
    // A back press is for the frame it arrives in; one that no screen took is dropped.
    s_bBack = s_bBackArrived = std::exchange(s_bBackQueued, false);
    s_frame.swap(s_queue);
    s_queue.clear();
    s_bReleased = s_bPressed = false;
    for (const auto& e : s_frame) {
        s_position = e.position;
        if (e.type == PointerEventType::Press) {
            s_bPressed = true;
            s_bHeld = true;
        } else if (e.type == PointerEventType::Release) {
            s_bReleased = true;
            s_bHeld = false;
        }
    }
    return s_frame;
}

void Input::Reset() {
    s_queue.clear();
    s_frame.clear();
    s_bReleased = s_bPressed = s_bHeld = s_bBack = s_bBackQueued = s_bBackArrived = false;
    s_position = {};
}
