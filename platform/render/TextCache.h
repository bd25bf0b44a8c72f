#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/MathTypes.h"
#include "platform/render/TextStyle.h"
#include "platform/render/TextureHandle.h"

class FontFace;
class RenderTarget;

// Rendered text for one renderer: the game's CJK-capable font opened once per pixel size,
// and every string rasterised once per size, colour, wrap width and outline. Strings not
// drawn for a while are dropped when the cache grows (a running clock makes new ones).
class TextCache {
public:
    struct Entry {
        TextureHandle texture;
        int iWidth = 0, iHeight = 0;
        unsigned long long lastUsed = 0;
    };

    // Textures are made on the target; without one, text is only measured (Lines, Measure).
    explicit TextCache(RenderTarget* pTarget);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The rasterised block of text; lines break on "\n" and, when iWrapPixels > 0, to fit.
    // No texture for empty text or when the font is missing.
    const Entry& Get(const std::string& sText, const TextStyle& style, int iWrapPixels);
    // The text with the line breaks it is drawn with at that size and wrap width ("" without
    // the font).
    std::string Lines(const std::string& sText, const TextStyle& style, int iWrapPixels,
                      bool* pWordCut = nullptr);
    // The size of the block Get rasterises, found without rasterising it ({0, 0} without the
    // font), its lines, and whether a word too wide for the wrap width was cut: for fitting a
    // caption to its rectangle.
    struct Size {
        int iWidth = 0, iHeight = 0;
        int iLines = 0;
        bool bWordCut = false;
    };
    Size Measure(const std::string& sText, const TextStyle& style, int iWrapPixels);
    // Marks the start of a frame, for dropping strings that went unused.
    void BeginFrame() { ++m_frame; }
    size_t rasterisedCount() const { return m_rasterised; }
    // Strings held now.
    size_t size() const { return m_entries.size(); }

private:
    // What makes two rasterised blocks differ; looked up by view so a frame's lookups copy
    // no strings.
    struct Look {
        int iPixelSize;
        uint32_t color;
        int iWrap, iAlign;
        bool bBalance;
        uint32_t outline;
        int iOutlinePixels;
        auto Tie() const {
            return std::tie(iPixelSize, color, iWrap, iAlign, bBalance, outline, iOutlinePixels);
        }
    };
    struct Key {
        std::string sText;
        Look look;
    };
    struct KeyView {
        std::string_view sText;
        Look look;
    };
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::tuple_cat(std::make_tuple(std::string_view(a.sText)), a.look.Tie()) <
                   std::tuple_cat(std::make_tuple(std::string_view(b.sText)), b.look.Tie());
        }
    };

    Entry Render(const std::string& sText, const TextStyle& style, int iWrapPixels);
    void Trim();
    // The pixels of the entry's texture (none without one).
    static size_t PixelsOf(const Entry& e);

    RenderTarget* m_pTarget;
    std::unique_ptr<FontFace> m_pFont;
    std::map<Key, Entry, KeyLess> m_entries;
    size_t m_iPixels = 0;  // of the entries' textures
    unsigned long long m_frame = 0;
    size_t m_rasterised = 0;
};
