#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/DrawCall.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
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
    explicit TextureCache(SDL_Renderer* pRenderer) : m_pRenderer(pRenderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A texture good for drawing the sprite over about drawnPixels on screen; null when the
    // sprite cannot be rasterised.
    SDL_Texture* Get(const Sprite* pSprite, Vec2 drawnPixels);
    // Called once per drawn frame, before anything is drawn.
    void BeginFrame();
    // The textures let go since ClearRetired (their addresses may come back for new ones).
    const std::vector<SDL_Texture*>& retired() const { return m_retired; }
    void ClearRetired() { m_retired.clear(); }
    size_t size() const;
    // Whether the sprite is one opaque colour throughout (a plain square): drawn as a filled
    // rectangle, it needs no texture at any size.
    bool FlatColor(const Sprite* pSprite, Color& out);
    // Every pixel of the texture is fully opaque: it may be copied without blending.
    bool IsOpaque(const SDL_Texture* pTexture) const;
    // A large texture drawn only into the frame's kept still start (DrawList) sleeps: its
    // pixels go, and a 1 x 1 stand-in returned here takes its place in the draw list and
    // the cache until it is drawn again (Wake). Null when it cannot (a small texture, one
    // not of this cache); the texture itself when it already is a stand-in.
    SDL_Texture* Sleep(SDL_Texture* pTexture);
    // The texture to draw for one of the draw list: a stand-in's own, rasterised again when
    // it was let go; any other is itself.
    SDL_Texture* Wake(SDL_Texture* pTexture);
    // How many textures sleep now.
    size_t sleeping() const;
    // The texture's size in pixels, a stand-in's that of the texture it stands for.
    void SizeOf(SDL_Texture* pTexture, int& w, int& h) const;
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
        SDL_Texture* exact = nullptr;
        bool bRasterised = false;  // tried once, even if that failed
    };

    SDL_Texture* SteadyTexture(const Sprite* pSprite, Vec2 drawnPixels);
    SDL_Texture* Create(const Sprite* pSprite, int iStep);
    SDL_Texture* Rasterise(const Sprite* pSprite, int iWidth, int iHeight);
    SDL_Surface* RasteriseSurface(const Sprite* pSprite, int iWidth, int iHeight);
    std::optional<Color> FindFlatColor(const Sprite* pSprite);
    SDL_Texture* FromSurface(const Sprite* pSprite, SDL_Surface* pSurface);
    // A large drawing straight into its texture a band at a time (SvgBands); null when it
    // cannot be banded.
    SDL_Texture* RasteriseInBands(const Sprite* pSprite, int iWidth, int iHeight);
    // Sets a new texture's blending and sampling and notes whether it is opaque.
    SDL_Texture* Finish(SDL_Texture* pTexture, bool bOpaque);
    // The surface's pixels as ARGB: the same pixels when they can be reordered in place, else
    // a converted copy. Either way a new surface the caller frees (the given one stays).
    static SDL_Surface* InTargetLayout(SDL_Surface* pSurface);
    // A texture of the sprite held now, an exact size's first (null: none).
    SDL_Texture* Held(const Sprite* pSprite) const;
    // Lets the sprite's textures not drawn this frame go (steps and exact sizes).
    void LetGoUndrawn(const Sprite* pSprite);
    void Forget(SDL_Texture* pTexture);

    SDL_Renderer* m_pRenderer;
    struct Stepped {
        SDL_Texture* pTexture = nullptr;
        uint64_t lastFrame = 0;
    };
    // The two maps' nodes come back to a pool of their own when they go: a frame that meets
    // new sizes reuses the nodes of those let go.
    std::pmr::unsynchronized_pool_resource m_nodes;
    std::pmr::map<std::pair<const Sprite*, int>, Stepped> m_textures{&m_nodes};
    std::pmr::map<SteadyKey, Steady> m_steady{&m_nodes};
    std::unordered_set<const SDL_Texture*> m_opaque;
    // The sleeping textures by stand-in, with what rasterises them again.
    struct Sleeper {
        const Sprite* pSprite = nullptr;
        int w = 0, h = 0;
        SDL_Texture* pReal = nullptr;  // drawn again since it last slept
    };
    std::unordered_map<const SDL_Texture*, Sleeper> m_asleep;
    std::map<const Sprite*, std::optional<Color>> m_flat;
    uint64_t m_frame = 0;
    std::vector<SDL_Texture*> m_retired;
    std::function<void()> m_makeRoom;
    // Textures put to sleep this frame, let go when the next begins: a stand-in made
    // meanwhile never takes the address of one let go in the same frame, which would look
    // to the draw list like a texture it drew going.
    std::vector<SDL_Texture*> m_drowsy;
};
