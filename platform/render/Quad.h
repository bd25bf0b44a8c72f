#pragma once
#include <array>

#include "platform/core/MathTypes.h"

// Four corners in screen pixels (origin bottom-left): bottom-left, bottom-right, top-right,
// top-left. Lets rotated and mirrored images draw exactly.
struct Quad {
    std::array<Vec2, 4> p{};
    static Quad FromRect(float x, float y, float w, float h) {
        return {{Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}}};
    }
};
