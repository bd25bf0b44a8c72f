/*
 * Turns one engine frame into a pixel array that tests can query. Take has the renderer write an
 * image file, decodes it to tightly packed RGB and returns an empty capture if decoding fails. The
 * counting and bounding queries go through At, which hides that rows are stored top first.
 */
#include "tests/support/FrameCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/RenderSystem.h"

bool FrameCapture::Rgb::Near(Rgb o, int tolerance) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
           std::abs(b - o.b) <= tolerance;
}

FrameCapture FrameCapture::Take(Engine& engine, const std::filesystem::path& file) {
    FrameCapture cap;
    // The request has to come before the tick, since that tick draws the frame to be saved.
    engine.GetSystem<RenderSystem>()->RequestScreenshot(file.string());
    engine.Tick(1.f / 60.f);
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded)
        return cap;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb)
        return cap;
    cap.m_iWidth = rgb->w;
    cap.m_iHeight = rgb->h;
    cap.m_pixels.resize(size_t(rgb->w) * rgb->h * 3);
    // Surface rows may be padded, so each is copied from its pitch offset and only its width times
    // three bytes are kept.
    for (int y = 0; y < rgb->h; ++y)
        std::copy_n(static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch, rgb->w * 3,
                    cap.m_pixels.begin() + size_t(y) * rgb->w * 3);
    SDL_FreeSurface(rgb);
    return cap;
}

FrameCapture::Rgb FrameCapture::At(int x, int y) const {
    // No stored byte can be -1, so this answer is distinct from every real colour.
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return {-1, -1, -1};
    // Flips y to the stored row order: in a capture 10 wide and 4 high, (2, 0) is row 3, pixel 32,
    // byte 96.
    size_t i = (size_t(m_iHeight - 1 - y) * m_iWidth + x) * 3;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
}

int FrameCapture::CountDifferent(const Rect& r, Rgb background, int tolerance) const {
    int n = 0;
    // The far edges are exclusive and clipped to the frame. With x 10.5 and xMax 14.5, truncation
    // makes the loop visit columns 10 to 13.
    int xEnd = std::min(int(r.xMax()), m_iWidth), yEnd = std::min(int(r.yMax()), m_iHeight);
    for (int y = std::max(0, int(r.y)); y < yEnd; ++y)
        for (int x = std::max(0, int(r.x)); x < xEnd; ++x)
            n += !At(x, y).Near(background, tolerance);
    return n;
}

Rect FrameCapture::BoundsOfDifferent(Rgb background, int tolerance) const {
    int x0 = m_iWidth, y0 = m_iHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < m_iHeight; ++y)
        for (int x = 0; x < m_iWidth; ++x)
            if (!At(x, y).Near(background, tolerance)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return {};
    // Both extremes are inclusive, hence the added one: columns 3 to 5 are 3 wide.
    return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}
