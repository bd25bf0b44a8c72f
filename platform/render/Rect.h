#pragma once
#include <algorithm>

#include "platform/core/MathTypes.h"

// An axis-aligned rectangle in screen pixels (origin bottom-left, y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    // The smallest rectangle holding both.
    Rect Union(const Rect& o) const {
        const float x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        return {x0, y0, std::max(xMax(), o.xMax()) - x0, std::max(yMax(), o.yMax()) - y0};
    }
};
