#pragma once
// Private to platform/render (the game's folders cannot include detail/ headers): it sees SDL.
#include <string>

struct SDL_Surface;

// A vector drawing rasterised a band of rows at a time, so a frame-sized raster never lies
// whole in memory beside the texture it goes into: each band is the drawing's source with
// its view box narrowed to those rows, at the scale the whole raster would have. Only a
// source whose root element gives plain numbers for width, height and viewBox is banded.
class SvgBands {
public:
    // Reads the root element of the source for a raster of about iWidth x iHeight (the
    // drawing keeps its shape, as when rasterised whole); false when it cannot be banded.
    bool Open(const std::string& sSource, int iWidth, int iHeight);
    // The size of the whole raster.
    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }
    // Rows y0 .. y0 + iRows - 1 of the raster (red first in memory, as the rasteriser gives
    // them), for the caller to free; null when they cannot be made.
    SDL_Surface* Band(int y0, int iRows) const;

private:
    const std::string* m_pSource = nullptr;
    size_t m_heightAt = 0, m_heightEnd = 0;    // the height value's place in the source
    size_t m_viewBoxAt = 0, m_viewBoxEnd = 0;  // the viewBox value's
    float m_fViewBox[4]{};
    float m_fHeight = 0;  // in the drawing's units
    float m_fScale = 0;   // raster pixels per unit of width and height
    int m_iRequestedWidth = 0;
    int m_iWidth = 0, m_iHeight = 0;
};
