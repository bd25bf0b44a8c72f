#pragma once
#include <string>

#include "platform/core/MathTypes.h"

// An image loaded by resource path ("ball" -> assets/sprites/ball.svg). Vector sprites are
// rasterised by the renderer at the size they are drawn; bitmaps are drawn as they are.
// Resources owns every sprite for the whole run, so a const Sprite* never dangles.
class Sprite {
public:
    static constexpr float kPixelsPerUnit = 100.f;

    enum class Format { Svg, Png };

    Sprite(std::string sPath, std::string sFile, Format format, Vec2 nativeSize,
           std::string sSource)
        : m_sPath(std::move(sPath)),
          m_sFile(std::move(sFile)),
          m_format(format),
          m_nativeSize(nativeSize),
          m_sSource(std::move(sSource)) {}

    // The resource path it was loaded by ("ball").
    const std::string& path() const { return m_sPath; }
    // Pixels of the source at 100 pixels per unit: the SVG's width and height attributes or
    // the bitmap's size.
    Vec2 nativeSize() const { return m_nativeSize; }
    // The size in world units when drawn at scale 1.
    Vec2 worldSize() const { return m_nativeSize / kPixelsPerUnit; }
    // Normalised point of the image that sits on the object's position (0,0 bottom-left).
    Vec2 pivot{0.5f, 0.5f};

    // For the renderer: where the image came from and, for SVG, its text (kept so it can be
    // rasterised again at another size without touching the disk).
    const std::string& file() const { return m_sFile; }
    Format format() const { return m_format; }
    const std::string& source() const { return m_sSource; }

private:
    std::string m_sPath;
    std::string m_sFile;
    Format m_format;
    Vec2 m_nativeSize;
    std::string m_sSource;
};
