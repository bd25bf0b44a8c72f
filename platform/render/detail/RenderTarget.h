#pragma once
// Private to platform/render (the game's folders cannot include detail/ headers): it sees SDL.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/TextureHandle.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

// The renderer drawn on (a window's, or a software one on a memory surface) and the one owner
// of the textures made on it. Each texture lives in a numbered slot and is named by a
// TextureHandle; freeing it moves the slot to its next generation, so whatever is keyed on a
// handle (a kept copy, a frame's calls) never takes a texture made later for the one freed,
// wherever SDL puts the new one. A texture may sleep: its pixels go, its handle and size stay,
// until the same picture is put back (Fill).
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Takes over the renderer (and the surface it draws into, offscreen); Close first.
    void Open(SDL_Renderer* pRenderer, SDL_Surface* pSurface = nullptr);
    // Frees every texture, then the renderer and its surface.
    void Close();
    SDL_Renderer* renderer() const { return m_pRenderer; }
    SDL_Surface* surface() const { return m_pSurface; }

    // Takes over the texture: the handle that names it (none for null).
    TextureHandle Add(SDL_Texture* pTexture);
    // Frees the texture; the empty handle is let be.
    void Free(TextureHandle h);
    // The texture; null for the empty handle and while it sleeps. A handle whose texture was
    // freed is a programmer error (release builds get null).
    SDL_Texture* Get(TextureHandle h) const;
    // Whether the handle names a texture held now with its pixels (never an error).
    bool Drawable(TextureHandle h) const;
    // The texture's pixels go; the handle and the size stay.
    void Empty(TextureHandle h);
    // Puts the picture of a sleeping texture back (the texture is taken over).
    void Fill(TextureHandle h, SDL_Texture* pTexture);
    // Its size in pixels, while it sleeps too.
    void SizeOf(TextureHandle h, int& w, int& hgt) const;
    // Textures held now, and how often one was freed or emptied so far: what keeps things
    // drawn from textures looks for the ones gone only when this moves.
    size_t count() const { return m_slots.size() - m_free.size(); }
    uint64_t losses() const { return m_losses; }

private:
    struct Slot {
        SDL_Texture* pTexture = nullptr;
        uint32_t generation = 0;
        int w = 0, h = 0;
        bool bHeld = false;
    };
    // The slot the handle names (null: none, or freed since, which debug builds stop at).
    const Slot* Named(TextureHandle h) const;
    Slot* Named(TextureHandle h);

    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Surface* m_pSurface = nullptr;
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;  // indices of free slots, the last freed last
    uint64_t m_losses = 0;
};
