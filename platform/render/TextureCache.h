#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/DrawCall.h"
#include "platform/render/TextureHandle.h"

class RenderTarget;
class Sprite;

// Textures of sprites for one renderer. Vector sprites are rasterised at the drawn size
// rounded up to a step of 1.25x, so a scale tween touches a handful of sizes instead of
// rasterising every frame; each (sprite, step) is rasterised once. A vector sprite drawn at a
// size in each of kSteadyFrames frames in a row also gets a texture of exactly that size (one
// for each such size: two hills of one drawing each keep theirs): copied without scaling, it
// is sharper, and far cheaper for the software renderer. Large drawings (the sky, the tower)
// skip the steps, half again as large as the frame they fill: they are rasterised only at
// the sizes they are drawn at (LetGoUndrawn). Textures of sizes and steps no longer drawn
// are let go.
class TextureCache {
public:
    explicit TextureCache(RenderTarget& target) : m_target(target) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A texture good for drawing the sprite over about drawnPixels on screen; none when the
    // sprite cannot be rasterised.
    TextureHandle Get(const Sprite* pSprite, Vec2 drawnPixels);
    // Called once per drawn frame, before anything is drawn.
    void BeginFrame();
    size_t size() const;
    // Whether the sprite is one opaque colour throughout (a plain square): drawn as a filled
    // rectangle, it needs no texture at any size.
    bool FlatColor(const Sprite* pSprite, Color& out);
    // Every pixel of the texture is fully opaque: it may be copied without blending.
    bool IsOpaque(TextureHandle texture) const;
    // A large texture drawn only into the frame's kept still start (DrawList) sleeps: its
    // pixels go and its handle stays, in the draw list and the cache, until it is drawn
    // again (Wake). Any other texture (a small one, one not of this cache) stays as it is.
    void Sleep(TextureHandle texture);
    // Before a texture of the draw list is drawn: a sleeping one is rasterised again.
    void Wake(TextureHandle texture);
    // How many textures sleep now.
    size_t sleeping() const;
    // The texture's size in pixels (a sleeping one's too).
    void SizeOf(TextureHandle texture, int& w, int& h) const;
    // Lets every texture go (a new scene: the old one's rasters are not held beside the new
    // one's); those still drawn are rasterised again as they are.
    void LetGoAll();
    // Called just before a large drawing is rasterised for a size it is drawn at (a
    // full-screen panel appearing): what else can go makes room for it first.
    void SetMakeRoom(std::function<void()> makeRoom) { m_makeRoom = std::move(makeRoom); }

    static constexpr int kSteadyFrames = 30;
    // Frames a large drawing (kLargePixels) is drawn at a new size before it is rasterised so.
    static constexpr int kLargeSteadyFrames = 3;
    static constexpr int kLargePixels = DrawCall::kLargePixels;

    // The raster step for a scale of the native size: the smallest 1.25^k not below it.
    static int StepFor(float fScale);
    static float ScaleOfStep(int iStep);

private:
    // How often a vector sprite has been drawn at one size in whole pixels lately, and its
    // texture of that size.
    struct SteadyKey {
        const Sprite* pSprite;
        int w, h;
        auto operator<=>(const SteadyKey&) const = default;
    };
    struct Steady {
        int frames = 0;  // frames in a row drawn at that size
        uint64_t lastFrame = 0;
        TextureHandle exact;
        bool bRasterised = false;  // tried once, even if that failed
    };

    TextureHandle SteadyTexture(const Sprite* pSprite, Vec2 drawnPixels);
    TextureHandle Create(const Sprite* pSprite, int iStep);
    TextureHandle Rasterise(const Sprite* pSprite, int iWidth, int iHeight);
    // A texture of the sprite held now, an exact size's first (none: none).
    TextureHandle Held(const Sprite* pSprite) const;
    // Lets the sprite's textures not drawn this frame go (steps and exact sizes).
    void LetGoUndrawn(const Sprite* pSprite);
    void Forget(TextureHandle texture);

    RenderTarget& m_target;
    struct Stepped {
        TextureHandle texture;
        uint64_t lastFrame = 0;
    };
    std::map<std::pair<const Sprite*, int>, Stepped> m_textures;
    std::map<SteadyKey, Steady> m_steady;
    std::unordered_set<TextureHandle> m_opaque;
    // The sleeping textures, with what rasterises them again.
    struct Sleeper {
        const Sprite* pSprite = nullptr;
        int w = 0, h = 0;
    };
    std::unordered_map<TextureHandle, Sleeper> m_asleep;
    std::map<const Sprite*, std::optional<Color>> m_flat;
    uint64_t m_frame = 0;
    std::function<void()> m_makeRoom;
    // Textures drawn this frame in place of the size asked for (Held): LetGoUndrawn keeps
    // them, as the frame's calls name them.
    std::vector<TextureHandle> m_lent;
};
