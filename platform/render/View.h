#pragma once
#include "platform/core/MathTypes.h"

// How world units map to screen pixels (origin bottom-left): the world point at the screen
// centre and the pixels per world unit of an orthographic camera.
struct View {
    Vec2 center{};
    float fPixelsPerUnit = 100.f;
    Vec2 screenSize{640, 1136};

    Vec2 WorldToScreen(Vec2 w) const { return screenSize * 0.5f + (w - center) * fPixelsPerUnit; }
    Vec2 ScreenToWorld(Vec2 s) const { return center + (s - screenSize * 0.5f) / fPixelsPerUnit; }
};
