#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/detail/RenderTarget.h"
#include "platform/render/detail/SvgBands.h"

namespace {
constexpr float kStep = 1.25f;
constexpr int kMaxPixels = 4096;
// Bands of a large drawing rasterised at once: a phone's big cores. The browser's build runs
// on one thread.
#ifdef __EMSCRIPTEN__
constexpr int kRasterThreads = 1;
#else
constexpr int kRasterThreads = 4;
#endif

// Every pixel's alpha is full in the first w x h of the surface (32-bit ARGB).
bool IsOpaqueRows(const SDL_Surface& s, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) +
                                                            static_cast<ptrdiff_t>(y) * s.pitch);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xff)
                return false;
    }
    return true;
}

// A texture made from a drawing, and whether every pixel of it is fully opaque.
struct Raster {
    SDL_Texture* pTexture = nullptr;
    bool bOpaque = false;
};

// Sets a new texture's blending and sampling.
Raster Finish(SDL_Texture* tex, bool bOpaque) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return {tex, bOpaque};
}

// The surface's pixels as ARGB: the same pixels when they can be reordered in place, else a
// converted copy. Either way a new surface the caller frees (the given one stays).
SDL_Surface* InTargetLayout(SDL_Surface* pSurface) {
    // A rasterised drawing comes in byte order R G B A: its red and blue swap in place, so a
    // frame-sized raster never has a converted twin beside it.
    if (pSurface->format->format == SDL_PIXELFORMAT_ABGR8888 && SDL_LockSurface(pSurface) == 0) {
        for (int y = 0; y < pSurface->h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pSurface->pixels) +
                                                    static_cast<ptrdiff_t>(y) * pSurface->pitch);
            for (int x = 0; x < pSurface->w; ++x) {
                const uint32_t p = row[x];
                row[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
            }
        }
        SDL_UnlockSurface(pSurface);
        SDL_Surface* same =
            SDL_CreateRGBSurfaceWithFormatFrom(pSurface->pixels, pSurface->w, pSurface->h, 32,
                                               pSurface->pitch, SDL_PIXELFORMAT_ARGB8888);
        if (same)
            return same;
    }
    return SDL_ConvertSurfaceFormat(pSurface, SDL_PIXELFORMAT_ARGB8888, 0);
}

SDL_Surface* RasteriseSurface(const Sprite* pSprite, int iWidth, int iHeight) {
    const std::string& src = pSprite->source();
    SDL_RWops* rw = SDL_RWFromConstMem(src.data(), int(src.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, iWidth, iHeight) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    return surface;
}

Raster FromSurface(SDL_Renderer* pRenderer, const Sprite* pSprite, SDL_Surface* pSurface) {
    if (!pSurface) {
        Log::Error("Sprite " + pSprite->path() + ": cannot rasterise (" + IMG_GetError() + ")");
        return {};
    }
    // In the layout of the drawing targets (the offscreen one, the window's), copies need no
    // conversion of every pixel.
    SDL_Surface* converted = InTargetLayout(pSurface);
    SDL_Texture* tex = converted ? SDL_CreateTextureFromSurface(pRenderer, converted) : nullptr;
    const bool bOpaque = converted && IsOpaqueRows(*converted, converted->w, converted->h);
    if (converted)
        SDL_FreeSurface(converted);
    SDL_FreeSurface(pSurface);
    if (!tex) {
        Log::Error("Sprite " + pSprite->path() + ": no texture (" + SDL_GetError() + ")");
        return {};
    }
    return Finish(tex, bOpaque);
}

// A large drawing straight into its texture a band at a time (SvgBands); none when it cannot
// be banded.
Raster RasteriseInBands(SDL_Renderer* pRenderer, const Sprite* pSprite, int iWidth, int iHeight) {
    SvgBands bands;
    if (!bands.Open(pSprite->source(), iWidth, iHeight))
        return {};
    const int w = bands.width(), h = bands.height();
    SDL_Texture* tex =
        SDL_CreateTexture(pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    // About a megabyte a band.
    const int rows = std::max(16, (1 << 20) / (4 * w));
    const int count = (h + rows - 1) / rows;
    // Each band is a drawing of its own: a few are rasterised at once (a frame-sized drawing
    // is most of the first frame's wait), and only those few lie in memory beside the texture.
    struct Made {
        SDL_Surface* band = nullptr;
        SDL_Surface* converted = nullptr;  // may share the band's pixels
    };
    std::vector<Made> made(size_t(std::min(count, kRasterThreads)));
    auto make = [&](int i, Made& m) {
        const int y = i * rows;
        m.band = bands.Band(y, std::min(rows, h - y));
        m.converted = m.band ? InTargetLayout(m.band) : nullptr;
    };
    bool bOpaque = true;
    for (int first = 0; tex && first < count; first += int(made.size())) {
        const int batch = std::min(int(made.size()), count - first);
        std::vector<std::thread> helpers;
        for (int k = 1; k < batch; ++k)
            helpers.emplace_back(make, first + k, std::ref(made[size_t(k)]));
        make(first, made[0]);
        for (std::thread& t : helpers)
            t.join();
        for (int k = 0; k < batch; ++k) {
            Made& m = made[size_t(k)];
            const int y = (first + k) * rows, n = std::min(rows, h - y);
            const SDL_Rect rect{0, y, w, n};
            const bool bOk =
                tex && m.converted &&
                SDL_UpdateTexture(tex, &rect, m.converted->pixels, m.converted->pitch) == 0;
            if (bOk)
                bOpaque = bOpaque && IsOpaqueRows(*m.converted, w, n);
            if (m.converted)
                SDL_FreeSurface(m.converted);
            if (m.band)
                SDL_FreeSurface(m.band);
            m = {};
            if (!bOk && tex) {
                SDL_DestroyTexture(tex);
                tex = nullptr;
            }
        }
    }
    return tex ? Finish(tex, bOpaque) : Raster{};
}

Raster RasterOf(SDL_Renderer* pRenderer, const Sprite* pSprite, int iWidth, int iHeight) {
    if (iWidth * iHeight >= DrawCall::kLargePixels)
        if (Raster banded = RasteriseInBands(pRenderer, pSprite, iWidth, iHeight); banded.pTexture)
            return banded;
    return FromSurface(pRenderer, pSprite, RasteriseSurface(pSprite, iWidth, iHeight));
}
// Whether the sprite is one plain opaque colour, and which.
std::optional<Color> FindFlatColor(const Sprite* pSprite) {
    // Only a tiny drawing can be one plain square; looking costs a raster at its own size.
    constexpr size_t kLongestFlatSource = 512;
    if (pSprite->format() != Sprite::Format::Svg || pSprite->source().size() > kLongestFlatSource)
        return std::nullopt;
    const Vec2 native = pSprite->nativeSize();
    SDL_Surface* raw = RasteriseSurface(pSprite, std::max(1, int(std::lround(native.x))),
                                        std::max(1, int(std::lround(native.y))));
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw)
        SDL_FreeSurface(raw);
    if (!s)
        return std::nullopt;
    const auto* first = static_cast<const uint32_t*>(s->pixels);
    const uint32_t pixel = *first;
    bool bFlat = (pixel >> 24) == 0xff;
    for (int y = 0; bFlat && y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; bFlat && x < s->w; ++x)
            bFlat = row[x] == pixel;
    }
    SDL_FreeSurface(s);
    if (!bFlat)
        return std::nullopt;
    return Color{float((pixel >> 16) & 0xff) / 255.f, float((pixel >> 8) & 0xff) / 255.f,
                 float(pixel & 0xff) / 255.f, 1.f};
}
}  // namespace

TextureCache::~TextureCache() {
    LetGoAll();
}

size_t TextureCache::size() const {
    size_t n = m_textures.size();
    for (const auto& [sprite, steady] : m_steady)
        n += bool(steady.exact);
    return n;
}

// Scale 2 gives log 2 / log 1.25 = 3.11, so step 4, whose scale is 2.44. A scale that is zero,
// negative or NaN gives step 0.
int TextureCache::StepFor(float fScale) {
    if (!(fScale > 0))
        return 0;
    // The small tolerance keeps an exact step (1.25^k) from rounding up to the next one.
    return static_cast<int>(std::ceil(std::log(fScale) / std::log(kStep) - 1e-3f));
}

float TextureCache::ScaleOfStep(int iStep) {
    return std::pow(kStep, static_cast<float>(iStep));
}

TextureHandle TextureCache::Get(const Sprite* pSprite, Vec2 drawnPixels) {
    if (!pSprite)
        return {};
    int step = 0;
    if (pSprite->format() == Sprite::Format::Svg) {
        if (TextureHandle exact = SteadyTexture(pSprite, drawnPixels))
            return exact;
        Vec2 native = pSprite->nativeSize();
        float scale = std::max(drawnPixels.x / native.x, drawnPixels.y / native.y);
        float maxScale = kMaxPixels / std::max(native.x, native.y);
        step = std::min(StepFor(scale), StepFor(maxScale) - 1);
        // Never rasterise below a few pixels: a sprite growing from nothing would otherwise
        // visit many tiny sizes.
        step = std::max(step, StepFor(4.f / std::min(native.x, native.y)));
    }
    auto key = std::make_pair(pSprite, step);
    auto it = m_textures.find(key);
    if (it == m_textures.end())
        it = m_textures.emplace(key, Stepped{Create(pSprite, step)}).first;
    it->second.lastFrame = m_frame;
    return it->second.texture;
}

void TextureCache::BeginFrame() {
    ++m_frame;
    m_lent.clear();
    // A large raster no longer drawn (a full-screen panel closed) goes within a few frames:
    // it is as large as a frame, and what comes back into view needs room.
    for (auto& [key, s] : m_steady)
        if (s.exact && key.w * key.h >= kLargePixels &&
            s.lastFrame + kLargeSteadyFrames < m_frame) {
            Forget(s.exact);
            s = {};
        }
    if (m_frame % kSteadyFrames != 0)
        return;
    std::erase_if(m_steady, [&](auto& entry) {
        if (entry.second.lastFrame + kSteadyFrames >= m_frame)
            return false;
        Forget(entry.second.exact);
        return true;
    });
    // A step left for an exact size, or no longer drawn; one that failed stays failed.
    std::erase_if(m_textures, [&](auto& entry) {
        if (!entry.second.texture || entry.second.lastFrame + 4 * kSteadyFrames >= m_frame)
            return false;
        Forget(entry.second.texture);
        return true;
    });
}

TextureHandle TextureCache::SteadyTexture(const Sprite* pSprite, Vec2 drawnPixels) {
    const int w = static_cast<int>(std::lround(drawnPixels.x));
    const int h = static_cast<int>(std::lround(drawnPixels.y));
    if (w < 1 || h < 1 || w > kMaxPixels || h > kMaxPixels)
        return {};
    Steady& s = m_steady[{pSprite, w, h}];
    if (s.lastFrame != m_frame) {
        // A frame without this size starts the count again.
        s.frames = s.frames > 0 && s.lastFrame + 1 == m_frame ? s.frames + 1 : 1;
        s.lastFrame = m_frame;
    }
    if (!s.bRasterised) {
        if (w * h >= kLargePixels) {
            // A large drawing is rasterised only at the sizes it is drawn at: at once when
            // first seen, else once a new size has held for a few frames (its other sizes go
            // first, each can be as large as a frame); in between, the one held is stretched.
            TextureHandle held = Held(pSprite);
            if (held && s.frames < kLargeSteadyFrames) {
                m_lent.push_back(held);
                return held;
            }
            if (held)
                LetGoUndrawn(pSprite);
            if (m_makeRoom)
                m_makeRoom();
        } else if (s.frames <= kSteadyFrames) {
            return {};
        }
        s.exact = Rasterise(pSprite, w, h);
        s.bRasterised = true;
    }
    return s.exact;
}

TextureHandle TextureCache::Create(const Sprite* pSprite, int iStep) {
    if (pSprite->format() == Sprite::Format::Svg) {
        const float scale = ScaleOfStep(iStep);
        return Rasterise(
            pSprite, std::max(1, static_cast<int>(std::lround(pSprite->nativeSize().x * scale))),
            std::max(1, static_cast<int>(std::lround(pSprite->nativeSize().y * scale))));
    }
    const Raster r = FromSurface(m_target.renderer(), pSprite, IMG_Load(pSprite->file().c_str()));
    const TextureHandle texture = m_target.Add(r.pTexture);
    if (r.bOpaque && texture)
        m_opaque.insert(texture);
    return texture;
}

TextureHandle TextureCache::Rasterise(const Sprite* pSprite, int iWidth, int iHeight) {
    const Raster r = RasterOf(m_target.renderer(), pSprite, iWidth, iHeight);
    const TextureHandle texture = m_target.Add(r.pTexture);
    if (r.bOpaque && texture)
        m_opaque.insert(texture);
    return texture;
}

// The answer, yes or no, is kept under the sprite's address for the life of the cache, even
// through LetGoAll, so that address must not pass to another sprite meanwhile. When the answer is
// no, out is left alone.
bool TextureCache::FlatColor(const Sprite* pSprite, Color& out) {
    auto it = m_flat.find(pSprite);
    if (it == m_flat.end())
        it = m_flat.emplace(pSprite, FindFlatColor(pSprite)).first;
    if (it->second)
        out = *it->second;
    return it->second.has_value();
}

TextureHandle TextureCache::Held(const Sprite* pSprite) const {
    constexpr int kLeast = std::numeric_limits<int>::min();
    TextureHandle held;
    auto exact = m_steady.lower_bound({pSprite, kLeast, kLeast});
    for (; !held && exact != m_steady.end() && exact->first.pSprite == pSprite; ++exact)
        if (exact->second.exact && !m_asleep.count(exact->second.exact))
            held = exact->second.exact;
    auto stepped = m_textures.lower_bound({pSprite, kLeast});
    for (; !held && stepped != m_textures.end() && stepped->first.first == pSprite; ++stepped)
        held = stepped->second.texture;
    return held;
}

void TextureCache::Sleep(TextureHandle texture) {
    if (m_asleep.count(texture)) {
        m_target.Empty(texture);
        return;
    }
    auto it = std::find_if(m_steady.begin(), m_steady.end(),
                           [&](const auto& entry) { return entry.second.exact == texture; });
    if (!texture || it == m_steady.end() || it->first.w * it->first.h < kLargePixels)
        return;
    m_asleep[texture] = {it->first.pSprite, it->first.w, it->first.h};
    m_target.Empty(texture);
}

void TextureCache::Wake(TextureHandle texture) {
    if (m_asleep.empty())
        return;
    auto it = m_asleep.find(texture);
    if (it == m_asleep.end() || m_target.Drawable(texture))
        return;
    const Sleeper& s = it->second;
    m_target.Fill(texture, RasterOf(m_target.renderer(), s.pSprite, s.w, s.h).pTexture);
}

size_t TextureCache::sleeping() const {
    return size_t(std::count_if(m_asleep.begin(), m_asleep.end(), [&](const auto& entry) {
        return !m_target.Drawable(entry.first);
    }));
}

void TextureCache::SizeOf(TextureHandle texture, int& w, int& h) const {
    m_target.SizeOf(texture, w, h);
}

void TextureCache::LetGoAll() {
    for (auto& [key, stepped] : m_textures)
        Forget(stepped.texture);
    for (auto& [key, steady] : m_steady)
        Forget(steady.exact);
    m_textures.clear();
    m_steady.clear();
}

bool TextureCache::IsOpaque(TextureHandle texture) const {
    return m_opaque.count(texture) != 0;
}

void TextureCache::LetGoUndrawn(const Sprite* pSprite) {
    constexpr int kLeast = std::numeric_limits<int>::min();
    auto lent = [&](TextureHandle t) {
        return std::find(m_lent.begin(), m_lent.end(), t) != m_lent.end();
    };
    auto it = m_textures.lower_bound({pSprite, kLeast});
    while (it != m_textures.end() && it->first.first == pSprite) {
        if (it->second.texture && it->second.lastFrame != m_frame && !lent(it->second.texture)) {
            Forget(it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    auto exact = m_steady.lower_bound({pSprite, kLeast, kLeast});
    for (; exact != m_steady.end() && exact->first.pSprite == pSprite; ++exact) {
        Steady& other = exact->second;
        if (other.exact && other.lastFrame != m_frame && !lent(other.exact)) {
            Forget(other.exact);
            other = {};
        }
    }
}

void TextureCache::Forget(TextureHandle texture) {
    if (!texture)
        return;
    m_asleep.erase(texture);
    m_opaque.erase(texture);
    m_target.Free(texture);
}
