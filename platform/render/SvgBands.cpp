#include "platform/render/detail/SvgBands.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// The value of the attribute in the tag [from, to) of the source: its place, false when
// absent.
bool Attribute(const std::string& s, size_t from, size_t to, const char* sName, size_t& at,
               size_t& end) {
    const std::string key = std::string(sName) + "=\"";
    for (size_t i = s.find(key, from); i != std::string::npos && i < to; i = s.find(key, i + 1)) {
        // A whole name ("stroke-width" is not "width").
        if (i == 0 || !std::isspace(static_cast<unsigned char>(s[i - 1])))
            continue;
        at = i + key.size();
        end = s.find('"', at);
        return end != std::string::npos && end < to;
    }
    return false;
}

// Plain numbers separated by spaces or commas, exactly `count` of them.
bool Numbers(const std::string& s, size_t at, size_t end, float* out, int count) {
    const std::string text = s.substr(at, end - at);
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        while (*p == ' ' || *p == ',')
            ++p;
        char* next = nullptr;
        out[i] = std::strtof(p, &next);
        if (next == p || !std::isfinite(out[i]))
            return false;
        p = next;
    }
    while (*p == ' ')
        ++p;
    return *p == '\0';
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}
}  // namespace

bool SvgBands::Open(const std::string& sSource, int iWidth, int iHeight) {
    m_pSource = &sSource;
    const size_t tag = sSource.find("<svg");
    const size_t tagEnd = tag == std::string::npos ? tag : sSource.find('>', tag);
    if (tagEnd == std::string::npos || iWidth < 1 || iHeight < 1)
        return false;
    size_t widthAt = 0, widthEnd = 0;
    float width = 0;
    if (!Attribute(sSource, tag, tagEnd, "width", widthAt, widthEnd) ||
        !Attribute(sSource, tag, tagEnd, "height", m_heightAt, m_heightEnd) ||
        !Attribute(sSource, tag, tagEnd, "viewBox", m_viewBoxAt, m_viewBoxEnd) ||
        !Numbers(sSource, widthAt, widthEnd, &width, 1) ||
        !Numbers(sSource, m_heightAt, m_heightEnd, &m_fHeight, 1) ||
        !Numbers(sSource, m_viewBoxAt, m_viewBoxEnd, m_fViewBox, 4) || !(width > 0) ||
        !(m_fHeight > 0) || !(m_fViewBox[2] > 0) || !(m_fViewBox[3] > 0))
        return false;
    // The scale and size the rasteriser gives the whole drawing asked at that size.
    m_fScale = std::min(float(iWidth) / width, float(iHeight) / m_fHeight);
    m_iRequestedWidth = iWidth;
    m_iWidth = static_cast<int>(std::ceil(width * m_fScale));
    m_iHeight = static_cast<int>(std::ceil(m_fHeight * m_fScale));
    return m_iWidth > 0 && m_iHeight > 0;
}

SDL_Surface* SvgBands::Band(int y0, int iRows) const {
    // The band's rows as a drawing of its own: the same width, a height of those rows, and
    // the view box moved down to them.
    const float unitsPerPixel = m_fViewBox[3] / m_fHeight / m_fScale;
    const float height = float(iRows) / m_fScale;
    const std::string viewBox = Number(m_fViewBox[0]) + " " +
                                Number(m_fViewBox[1] + float(y0) * unitsPerPixel) + " " +
                                Number(m_fViewBox[2]) + " " + Number(float(iRows) * unitsPerPixel);
    const std::string& s = *m_pSource;
    std::string band;
    band.reserve(s.size() + 64);
    // The attributes in the order they come.
    const bool bHeightFirst = m_heightAt < m_viewBoxAt;
    const size_t aAt = bHeightFirst ? m_heightAt : m_viewBoxAt;
    const size_t aEnd = bHeightFirst ? m_heightEnd : m_viewBoxEnd;
    const size_t bAt = bHeightFirst ? m_viewBoxAt : m_heightAt;
    const size_t bEnd = bHeightFirst ? m_viewBoxEnd : m_heightEnd;
    band.append(s, 0, aAt)
        .append(bHeightFirst ? Number(height) : viewBox)
        .append(s, aEnd, bAt - aEnd)
        .append(bHeightFirst ? viewBox : Number(height))
        .append(s, bEnd, std::string::npos);
    SDL_RWops* rw = SDL_RWFromConstMem(band.data(), int(band.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, m_iRequestedWidth, iRows) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    // The rasteriser rounds its size up: a band a pixel short cannot be used.
    if (surface && (surface->w < m_iWidth || surface->h < iRows)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}
