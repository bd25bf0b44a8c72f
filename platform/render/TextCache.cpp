/*
 * Turns styled text into textures and keeps them for reuse. Get looks a text up by its content and
 * look; on a miss it trims old entries, then Render breaks the lines, rasterises them over an
 * optional outline and hands the texture to the render target. Measure uses the same line breaks
 * and font metrics without rasterising. Each Get stamps the entry with the current frame, and Trim
 * goes by that stamp.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/LineBreaker.h"
#include "platform/render/detail/FontFace.h"
#include "platform/render/detail/RenderTarget.h"

namespace {
// Texts not drawn lately go once the cache holds more than this many, or textures of more
// than this many pixels (a page of text shown once, such as the policy under the privacy
// panel, is not held through the match after it).
constexpr size_t kTrimAbove = 256;
// 524,288 pixels, which a single 1024 by 512 texture already reaches.
constexpr size_t kTrimPixels = 512 * 1024;
constexpr unsigned long long kUnusedFrames = 120;

// Clamped before scaling, so values outside 0 to 1 cannot wrap round in the byte; 0.5 gives 127.5,
// rounded to 128.
uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(Math::Clamp01(v) * 255.f));
}

SDL_Color Opaque(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), 255};
}

// Red sits in the top byte and alpha in the lowest. Without bAlpha the lowest byte is 255, so
// colours that differ only in alpha give the same key and a fading text keeps one texture.
uint32_t Pack(Color c, bool bAlpha) {
    return uint32_t(Channel(c.r)) << 24 | uint32_t(Channel(c.g)) << 16 |
           uint32_t(Channel(c.b)) << 8 | (bAlpha ? Channel(c.a) : 255u);
}

// Only the horizontal part counts: upper, middle and lower variants give the same pixels and share
// an entry.
int WrapAlign(TextAlign a) {
    switch (a) {
        case TextAlign::UpperCenter:
        case TextAlign::MiddleCenter:
        case TextAlign::LowerCenter:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}
}  // namespace

TextCache::TextCache(RenderTarget* pTarget)
    : m_pTarget(pTarget), m_pFont(std::make_unique<FontFace>()) {}

TextCache::~TextCache() {
    // The target must outlive the cache and still hold these textures, since Free asserts on stale
    // handles. Entries without a texture are ignored there.
    if (m_pTarget)
        for (auto& [key, e] : m_entries)
            m_pTarget->Free(e.texture);
}

const TextCache::Entry& TextCache::Get(const std::string& sText, const TextStyle& style,
                                       int iWrapPixels) {
    // An outline that would not show is stored as 0 and 0, so alpha 0 with width 3 and alpha 1
    // with width 0 find the same entry. Balancing likewise counts only when there is a wrap width.
    bool bOutline = style.outline.a > 0 && style.iOutlinePixels > 0;
    Look look{style.iPixelSize,
              Pack(style.color, false),
              iWrapPixels,
              WrapAlign(style.alignment),
              style.bBalance && iWrapPixels > 0,
              bOutline ? Pack(style.outline, true) : 0u,
              bOutline ? style.iOutlinePixels : 0};
    auto it = m_entries.find(KeyView{sText, look});
    if (it == m_entries.end()) {
        Trim();
        // A failed rendering is stored too, without a texture, so it is not tried again and logged
        // on every call.
        it = m_entries.emplace(Key{sText, look}, Render(sText, style, iWrapPixels)).first;
        m_iPixels += PixelsOf(it->second);
    }
    // Only this renews an entry. Callers should ask again when they draw, since a later miss may
    // erase an entry left unused.
    it->second.lastUsed = m_frame;
    return it->second;
}

size_t TextCache::PixelsOf(const Entry& e) {
    return e.texture ? size_t(e.iWidth) * size_t(e.iHeight) : 0;
}

TextCache::Entry TextCache::Render(const std::string& sText, const TextStyle& style,
                                   int iWrapPixels) {
    Entry e;
    e.lastUsed = m_frame;
    TTF_Font* font =
        sText.empty() || style.iPixelSize <= 0 ? nullptr : m_pFont->At(style.iPixelSize);
    if (!font)
        return e;
    ++m_rasterised;
    // The alignment is a setting of the font and outlasts this call, so it is set before each
    // rendering.
    TTF_SetFontWrappedAlign(font, WrapAlign(style.alignment));
    const std::string text = Lines(sText, style, iWrapPixels);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), Opaque(style.color), 0);
    if (!surface) {
        Log::Error(std::string("Text: cannot render \"") + sText + "\" (" + TTF_GetError() + ")");
        return e;
    }
    int n = style.iOutlinePixels;
    if (style.outline.a > 0 && n > 0) {
        TTF_SetFontOutline(font, n);
        SDL_Color oc = Opaque(style.outline);
        // The outline's alpha goes into the pixels, unlike the text's own, and is therefore part
        // of the key.
        oc.a = Channel(style.outline.a);
        SDL_Surface* back = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), oc, 0);
        // Put back at once, or later texts and measurements with this font would include the
        // outline.
        TTF_SetFontOutline(font, 0);
        if (back) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            // The outlined block is larger by n on each side, so the fill goes in at (n, n). With
            // n = 2, a 100 by 20 text sits at (2, 2) in a block of 104 by 24. Blending lets the
            // outline show through the fill's transparent pixels.
            SDL_Rect at{n, n, surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, back, &at);
            SDL_FreeSurface(surface);
            surface = back;
        }
    }
    SDL_Texture* tex =
        m_pTarget ? SDL_CreateTextureFromSurface(m_pTarget->renderer(), surface) : nullptr;
    // The size is kept even when no texture could be made, as happens without a target.
    e.iWidth = surface->w;
    e.iHeight = surface->h;
    SDL_FreeSurface(surface);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        e.texture = m_pTarget->Add(tex);
    }
    return e;
}

std::string TextCache::Lines(const std::string& sText, const TextStyle& style, int iWrapPixels,
                             bool* pWordCut) {
    TTF_Font* font =
        sText.empty() || style.iPixelSize <= 0 ? nullptr : m_pFont->At(style.iPixelSize);
    if (!font)
        return "";
    // Our own line breaks (the font's would start a Chinese line with a comma, and it breaks
    // a full line once more); the font only lays out the lines, breaking at newlines alone.
    return LineBreaker::Break(
        sText, iWrapPixels,
        [font](const std::string& s) {
            int w = 0, h = 0;
            // A line the font cannot measure counts as zero wide.
            return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
        },
        style.bBalance, pWordCut);
}

TextCache::Size TextCache::Measure(const std::string& sText, const TextStyle& style,
                                   int iWrapPixels) {
    Size size;
    const std::string text = Lines(sText, style, iWrapPixels, &size.bWordCut);
    TTF_Font* font = text.empty() ? nullptr : m_pFont->At(style.iPixelSize);
    if (!font)
        return {};
    // As the font lays out a block: the widest line, one font height and a line skip for
    // each further line; an outline adds its width on every side.
    int& lines = size.iLines;
    // Running up to and including text.size() counts an empty last line: "a" followed by a newline
    // makes two lines.
    for (size_t at = 0; at <= text.size(); ++lines) {
        size_t end = std::min(text.find('\n', at), text.size());
        int w = 0, h = 0;
        if (end > at && TTF_SizeUTF8(font, text.substr(at, end - at).c_str(), &w, &h) == 0)
            size.iWidth = std::max(size.iWidth, w);
        at = end + 1;
    }
    // With a font height of 20 and a line skip of 24, three lines take 20 + 2 * 24 = 68 pixels.
    size.iHeight = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    if (style.outline.a > 0 && style.iOutlinePixels > 0) {
        size.iWidth += 2 * style.iOutlinePixels;
        size.iHeight += 2 * style.iOutlinePixels;
    }
    return size;
}

void TextCache::Trim() {
    // Reaching either limit starts a pass. Entries in recent use stay even then, so the cache can
    // grow past both.
    if (m_entries.size() < kTrimAbove && m_iPixels < kTrimPixels)
        return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry last used in frame 100 survives through frame 220 and goes from 221 on. Adding
        // to the stamp avoids an unsigned underflow in the first 120 frames.
        if (it->second.lastUsed + kUnusedFrames < m_frame) {
            if (m_pTarget)
                m_pTarget->Free(it->second.texture);
            // Must come before the erase, and takes off exactly what Get added.
            m_iPixels -= PixelsOf(it->second);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}
