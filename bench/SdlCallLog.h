#pragma once
// The file the frame benchmark writes and the bare replay program reads: the SDL calls a
// program made for some frames, with the pixels of every texture they use, so that another
// program with nothing of ours in it can make the same calls.
//
// Layout: the header, then calls one after another, each its SdlCall byte and its fields in
// the machine's own byte order. Everything before kBegin sets the scene up (the textures alive
// when the recording began, with their pixels and modes, and the renderer's state); from kBegin
// on, each kPresent ends a frame.
#include <cstdint>

namespace SdlCallLog {
constexpr char kMagic[8] = {'C', 'K', 'S', 'D', 'L', 'C', 'A', '1'};

struct Header {
    char magic[8];
    int32_t windowWidth, windowHeight;
    char renderer[32];  // the name SDL gives the renderer the frames were drawn with
};

enum class SdlCall : uint8_t {
    kBegin,
    kPresent,
    kClear,
    kSetDrawColor,    // uint8 r, g, b, a
    kSetDrawBlend,    // int32 mode
    kSetTarget,       // int32 texture (0: the window)
    kSetViewport,     // uint8 has, int32 x, y, w, h
    kFillRect,        // uint8 has, int32 x, y, w, h
    kFillRectF,       // uint8 has, float x, y, w, h
    kFillRects,       // int32 n, n x int32 x, y, w, h
    kFillRectsF,      // int32 n, n x float x, y, w, h
    kCopy,            // int32 texture, uint8 has, int32 src[4], uint8 has, int32 dst[4]
    kCopyF,           // int32 texture, uint8 has, int32 src[4], uint8 has, float dst[4]
    kCopyEx,          // kCopy's fields, double angle, uint8 has, int32 centre[2], int32 flip
    kCopyExF,         // kCopyF's fields, double angle, uint8 has, float centre[2], int32 flip
    kGeometry,        // int32 texture, int32 n, n x SDL_Vertex, int32 m, m x int32 index
    kCreateTexture,   // int32 texture, uint32 format, int32 access, w, h
    kUpdateTexture,   // int32 texture, int32 x, y, w, h, then h rows of w pixels
    kDestroyTexture,  // int32 texture
    kTextureBlend,    // int32 texture, int32 mode
    kTextureColor,    // int32 texture, uint8 r, g, b
    kTextureAlpha,    // int32 texture, uint8 a
    kTextureScale,    // int32 texture, int32 mode
    kSetClip,         // uint8 has, int32 x, y, w, h
};
}  // namespace SdlCallLog
