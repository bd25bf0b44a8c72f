#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Rect.h"

// One drawn frame read back from the PNG the renderer wrote, for pixel checks. Coordinates
// are screen pixels with origin bottom-left, as everywhere in the game.
class FrameCapture {
public:
    struct Rgb {
        int r = 0, g = 0, b = 0;
        bool Near(Rgb o, int tolerance = 8) const;
    };

    // Draws the next frame of the engine (headless runs draw offscreen) into sFile and reads
    // it back; empty() when nothing was written.
    static FrameCapture Take(Engine& engine, const std::filesystem::path& file);

    bool empty() const { return m_pixels.empty(); }
    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }
    Rgb At(int x, int y) const;
    // How many pixels of the rectangle are not near the colour.
    int CountDifferent(const Rect& r, Rgb background, int tolerance = 24) const;
    // The bounding rectangle of the pixels not near the colour (empty when none).
    Rect BoundsOfDifferent(Rgb background, int tolerance = 24) const;

private:
    int m_iWidth = 0, m_iHeight = 0;
    std::vector<uint8_t> m_pixels;  // RGB rows, top row first
};
