/*
 * Owns an SDL renderer, its textures and an optional surface, and gives out handles instead of raw
 * texture pointers. A handle pairs a slot number with the slot's generation. Add fills a free slot
 * or a new one, while Free and Close raise the generation so that older handles stop matching.
 * Lookups go through Named, which asserts on a stale handle; Drawable makes the same test quietly.
 */
#include "platform/render/detail/RenderTarget.h"

#include <SDL.h>

#include "platform/core/Assert.h"

RenderTarget::~RenderTarget() {
    Close();
}

void RenderTarget::Open(SDL_Renderer* pRenderer, SDL_Surface* pSurface) {
    CK_ASSERT(!m_pRenderer && count() == 0, "a render target is opened while it holds another");
    m_pRenderer = pRenderer;
    m_pSurface = pSurface;
}

void RenderTarget::Close() {
    // Textures belong to their renderer and go first.
    for (Slot& s : m_slots)
        if (s.bHeld && s.pTexture)
            SDL_DestroyTexture(s.pTexture);
    // Handles issued before stay refused: the slots keep their generations.
    m_free.clear();
    // Walked backwards so that the lowest slot is reused first: three slots leave 2, 1, 0 in the
    // list, and Add takes from the back.
    for (size_t i = m_slots.size(); i-- > 0;) {
        Slot& s = m_slots[i];
        if (s.bHeld) {
            ++s.generation;
            ++m_losses;
        }
        s = {nullptr, s.generation, 0, 0, false};
        m_free.push_back(uint32_t(i));
    }
    if (m_pRenderer)
        SDL_DestroyRenderer(m_pRenderer);
    m_pRenderer = nullptr;
    // Freed after the renderer, which may still be drawing into it.
    if (m_pSurface)
        SDL_FreeSurface(m_pSurface);
    m_pSurface = nullptr;
}

TextureHandle RenderTarget::Add(SDL_Texture* pTexture) {
    if (!pTexture)
        return {};
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = uint32_t(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& s = m_slots[index];
    s.pTexture = pTexture;
    s.bHeld = true;
    SDL_QueryTexture(pTexture, nullptr, nullptr, &s.w, &s.h);
    // Slots count from 1 in handles, so index 0 is given out as 1; Named and Free take the 1 off
    // again.
    return {index + 1, s.generation};
}

const RenderTarget::Slot* RenderTarget::Named(TextureHandle h) const {
    if (!h)
        return nullptr;
    const bool bKnown = h.slot <= m_slots.size();
    const Slot* s = bKnown ? &m_slots[h.slot - 1] : nullptr;
    // A slot freed at generation 4 holds its next texture at 5, so a handle still saying 4 is
    // refused.
    const bool bCurrent = s && s->bHeld && s->generation == h.generation;
    CK_ASSERT(bCurrent, "a texture handle is used after its texture was freed");
    return bCurrent ? s : nullptr;
}

RenderTarget::Slot* RenderTarget::Named(TextureHandle h) {
    return const_cast<Slot*>(static_cast<const RenderTarget*>(this)->Named(h));
}

void RenderTarget::Free(TextureHandle h) {
    Slot* s = Named(h);
    if (!s)
        return;
    if (s->pTexture)
        SDL_DestroyTexture(s->pTexture);
    *s = {nullptr, s->generation + 1, 0, 0, false};
    m_free.push_back(h.slot - 1);
    ++m_losses;
}

SDL_Texture* RenderTarget::Get(TextureHandle h) const {
    const Slot* s = Named(h);
    return s ? s->pTexture : nullptr;
}

bool RenderTarget::Drawable(TextureHandle h) const {
    if (!h || h.slot > m_slots.size())
        return false;
    const Slot& s = m_slots[h.slot - 1];
    return s.bHeld && s.generation == h.generation && s.pTexture;
}

// Drops the texture but keeps the slot, generation and size: the handle stays valid, SizeOf still
// answers, and Fill can supply a new texture.
void RenderTarget::Empty(TextureHandle h) {
    Slot* s = Named(h);
    if (!s || !s->pTexture)
        return;
    SDL_DestroyTexture(s->pTexture);
    s->pTexture = nullptr;
    ++m_losses;
}

// Takes ownership of the texture in every case, destroying it when the handle is refused.
void RenderTarget::Fill(TextureHandle h, SDL_Texture* pTexture) {
    Slot* s = Named(h);
    if (!s) {
        if (pTexture)
            SDL_DestroyTexture(pTexture);
        return;
    }
    if (s->pTexture)
        SDL_DestroyTexture(s->pTexture);
    s->pTexture = pTexture;
}

void RenderTarget::SizeOf(TextureHandle h, int& w, int& hgt) const {
    const Slot* s = Named(h);
    w = s ? s->w : 0;
    hgt = s ? s->h : 0;
}
