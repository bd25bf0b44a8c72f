#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/render/Sprite.h"

namespace {
constexpr float kStep = 1.25f;
constexpr int kMaxPixels = 4096;
}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, tex] : m_textures)
        if (tex)
            SDL_DestroyTexture(tex);
}

int TextureCache::StepFor(float fScale) {
    if (!(fScale > 0))
        return 0;
    // The small tolerance keeps an exact step (1.25^k) from rounding up to the next one.
    return static_cast<int>(std::ceil(std::log(fScale) / std::log(kStep) - 1e-3f));
}

float TextureCache::ScaleOfStep(int iStep) {
    return std::pow(kStep, static_cast<float>(iStep));
}

SDL_Texture* TextureCache::Get(const Sprite* pSprite, Vec2 drawnPixels) {
    if (!pSprite)
        return nullptr;
    int step = 0;
    if (pSprite->format() == Sprite::Format::Svg) {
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
    if (it != m_textures.end())
        return it->second;
    SDL_Texture* tex = Create(pSprite, step);
    m_textures.emplace(key, tex);
    return tex;
}

SDL_Texture* TextureCache::Create(const Sprite* pSprite, int iStep) {
    SDL_Surface* surface = nullptr;
    if (pSprite->format() == Sprite::Format::Svg) {
        const std::string& src = pSprite->source();
        float scale = ScaleOfStep(iStep);
        int w = std::max(1, static_cast<int>(std::lround(pSprite->nativeSize().x * scale)));
        int h = std::max(1, static_cast<int>(std::lround(pSprite->nativeSize().y * scale)));
        SDL_RWops* rw = SDL_RWFromConstMem(src.data(), int(src.size()));
        surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw)
            SDL_RWclose(rw);
    } else {
        surface = IMG_Load(pSprite->file().c_str());
    }
    if (!surface) {
        Debug::LogError("Sprite " + pSprite->path() + ": cannot rasterise (" + IMG_GetError() +
                        ")");
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(m_pRenderer, surface);
    SDL_FreeSurface(surface);
    if (!tex) {
        Debug::LogError("Sprite " + pSprite->path() + ": no texture (" + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}
