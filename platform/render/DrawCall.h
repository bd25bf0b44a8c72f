#pragma once
#include <cstdint>

#include "platform/render/TextureHandle.h"

// One call of a frame to the renderer, as it will be made (see DrawList). Rectangles are in
// the target's pixels, y down.
struct DrawCall {
    // A drawing covering this many pixels is large (about a quarter of a phone's screen or
    // more): worth keeping drawn, costly to hold twice.
    static constexpr int kLargePixels = 512 * 512;

    enum class Kind { Copy, Fill, Triangles };
    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Rgba&) const = default;
    };
    struct Vertex {
        float x = 0, y = 0;
        Rgba color;
        float u = 0, v = 0;
        bool operator==(const Vertex&) const = default;
    };
    Kind kind = Kind::Copy;
    // None for a fill, or for triangles of colour alone.
    TextureHandle texture;
    int src[4]{};    // x, y, w, h of the texture (copies)
    float dst[4]{};  // x, y, w, h on the target (copies and fills)
    double angle = 0;
    int flip = 0;
    Rgba color;
    bool bBlend = true;
    Vertex vertices[4]{};  // a quad as two triangles 0 1 2 and 0 2 3
    bool operator==(const DrawCall&) const = default;
};
