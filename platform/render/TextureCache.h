#pragma once
#include <map>
#include <utility>

#include "platform/core/MathTypes.h"

struct SDL_Renderer;
struct SDL_Texture;
class Sprite;

// Textures of sprites for one renderer. Vector sprites are rasterised at the drawn size
// rounded up to a step of 1.25x, so a scale tween touches a handful of sizes instead of
// rasterising every frame; each (sprite, step) is rasterised once.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* pRenderer) : m_pRenderer(pRenderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A texture good for drawing the sprite over about drawnPixels on screen; null when the
    // sprite cannot be rasterised.
    SDL_Texture* Get(const Sprite* pSprite, Vec2 drawnPixels);
    size_t size() const { return m_textures.size(); }

    // The raster step for a scale of the native size: the smallest 1.25^k not below it.
    static int StepFor(float fScale);
    static float ScaleOfStep(int iStep);

private:
    SDL_Texture* Create(const Sprite* pSprite, int iStep);

    SDL_Renderer* m_pRenderer;
    std::map<std::pair<const Sprite*, int>, SDL_Texture*> m_textures;
};
