#include "platform/render/DrawList.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/detail/RenderTarget.h"

namespace {
SDL_BlendMode BlendOf(const DrawCall& c) {
    return c.bBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
}

// How many of the first calls are large ones (the background, the sky, the hills): a smaller
// one soon changes (a soldier standing still), and those after it cost little to make.
size_t LargeStart(const std::vector<DrawCall>& calls, size_t count) {
    size_t i = 0;
    while (i < count && calls[i].dst[2] * calls[i].dst[3] >= float(DrawCall::kLargePixels))
        ++i;
    return i;
}

size_t SharedStart(const std::vector<DrawCall>& a, const std::vector<DrawCall>& b) {
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The last call that hides everything before it (a full-screen panel: an opaque copy or
// fill over the whole area); 0 when there is none.
size_t HiddenStart(const std::vector<DrawCall>& calls, const int viewport[4]) {
    for (size_t i = calls.size(); i-- > 1;) {
        const DrawCall& c = calls[i];
        const bool bOpaque =
            (c.kind == DrawCall::Kind::Fill && c.color.a == 255) ||
            (c.kind == DrawCall::Kind::Copy && !c.bBlend && c.angle == 0 && c.flip == 0);
        if (bOpaque && c.dst[0] <= 0 && c.dst[1] <= 0 &&
            c.dst[0] + c.dst[2] >= float(viewport[2]) && c.dst[1] + c.dst[3] >= float(viewport[3]))
            return i;
    }
    return 0;
}

// The part of the target a call may touch (x0, y0, x1, y1), a pixel wider each way for the
// edges of scaled and turned copies.
void Touches(const DrawCall& c, float box[4]) {
    if (c.kind == DrawCall::Kind::Triangles) {
        box[0] = box[2] = c.vertices[0].x;
        box[1] = box[3] = c.vertices[0].y;
        for (const DrawCall::Vertex& v : c.vertices) {
            box[0] = std::min(box[0], v.x);
            box[1] = std::min(box[1], v.y);
            box[2] = std::max(box[2], v.x);
            box[3] = std::max(box[3], v.y);
        }
    } else if (c.angle != 0) {
        // Turned about its centre: within the circle through its corners.
        const float r = 0.5f * std::hypot(c.dst[2], c.dst[3]);
        const float cx = c.dst[0] + 0.5f * c.dst[2], cy = c.dst[1] + 0.5f * c.dst[3];
        box[0] = cx - r;
        box[1] = cy - r;
        box[2] = cx + r;
        box[3] = cy + r;
    } else {
        box[0] = c.dst[0];
        box[1] = c.dst[1];
        box[2] = c.dst[0] + c.dst[2];
        box[3] = c.dst[1] + c.dst[3];
    }
    box[0] -= 1;
    box[1] -= 1;
    box[2] += 1;
    box[3] += 1;
}

// Stretches part of a texture to w x h at the pool's corner, unblended: copied from there at
// its size, a blended stretch needs no temporary image of the renderer's.
SDL_Texture* StretchInto(RenderTarget& target, TextureHandle& pool, SDL_Texture* pTexture,
                         const SDL_Rect& src, int w, int h) {
    SDL_Renderer* r = target.renderer();
    if (!pool)
        pool = target.Add(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            DrawList::kPoolSide, DrawList::kPoolSide));
    SDL_Texture* pPool = target.Get(pool);
    SDL_Texture* back = SDL_GetRenderTarget(r);
    if (!pPool || SDL_SetRenderTarget(r, pPool) != 0)
        return nullptr;
    SDL_SetTextureColorMod(pTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(pTexture, 255);
    SDL_SetTextureBlendMode(pTexture, SDL_BLENDMODE_NONE);
    const SDL_Rect to{0, 0, w, h};
    SDL_RenderCopy(r, pTexture, &src, &to);
    SDL_SetRenderTarget(r, back);
    return pPool;
}

void SetViewport(SDL_Renderer* r, const int viewport[4]) {
    const SDL_Rect area{viewport[0], viewport[1], viewport[2], viewport[3]};
    SDL_RenderSetViewport(r, &area);
}
}  // namespace

DrawList::~DrawList() {
    Reset();
}

void DrawList::Reset() {
    m_target.Free(m_pool);
    m_pool = {};
    m_target.Free(m_keptTexture);
    m_keptTexture = {};
    m_kept = 0;
    m_keptCalls.clear();
    m_iRecentFrames = 0;
    m_last.clear();
    m_copies.Clear();
    m_lastMade.clear();
}

std::vector<DrawCall>& DrawList::Begin() {
    m_last.swap(m_calls);
    m_calls.clear();
    return m_calls;
}

void DrawList::Make(RenderTarget& target, const DrawCall* pCalls, size_t count,
                    TextureHandle* pPool) {
    SDL_Renderer* r = target.renderer();
    for (const DrawCall* c = pCalls; c != pCalls + count; ++c) {
        const SDL_FRect dst{c->dst[0], c->dst[1], c->dst[2], c->dst[3]};
        switch (c->kind) {
            case DrawCall::Kind::Fill:
                SDL_SetRenderDrawBlendMode(r, BlendOf(*c));
                SDL_SetRenderDrawColor(r, c->color.r, c->color.g, c->color.b, c->color.a);
                SDL_RenderFillRectF(r, &dst);
                break;
            case DrawCall::Kind::Copy: {
                const SDL_Rect src{c->src[0], c->src[1], c->src[2], c->src[3]};
                // The whole pixels the software renderer draws it over.
                const int w = int(c->dst[2]), h = int(c->dst[3]);
                SDL_Texture* copy = target.Get(c->texture);
                SDL_Rect from = src;
                SDL_FRect to = dst;
                SDL_Texture* stretched = nullptr;
                if (pPool && c->angle == 0 && c->flip == 0 && (w != src.w || h != src.h) && w > 0 &&
                    h > 0 && w <= kPoolSide && h <= kPoolSide &&
                    (stretched = StretchInto(target, *pPool, copy, src, w, h))) {
                    copy = stretched;
                    from = {0, 0, w, h};
                    to.w = float(w);
                    to.h = float(h);
                }
                SDL_SetTextureColorMod(copy, c->color.r, c->color.g, c->color.b);
                SDL_SetTextureAlphaMod(copy, c->color.a);
                SDL_SetTextureBlendMode(copy, BlendOf(*c));
                SDL_RenderCopyExF(r, copy, &from, &to, c->angle, nullptr,
                                  static_cast<SDL_RendererFlip>(c->flip));
                break;
            }
            case DrawCall::Kind::Triangles: {
                SDL_Vertex v[4];
                for (int i = 0; i < 4; ++i) {
                    const DrawCall::Vertex& w = c->vertices[i];
                    v[i] = {{w.x, w.y}, {w.color.r, w.color.g, w.color.b, w.color.a}, {w.u, w.v}};
                }
                static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(r, target.Get(c->texture), v, 4, kIndices, 6);
                break;
            }
        }
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void DrawList::Submit(const int viewport[4], bool bSoftware, bool bOverLast,
                      const std::function<void(TextureHandle)>& wake) {
    SDL_Renderer* r = m_target.renderer();
    m_keptOnly.clear();
    // A texture freed since the last frame leaves no call alike: any made since has a handle
    // of its own.
    const size_t shared = SharedStart(m_calls, m_last);
    // The kept calls may have moved together (a shaking camera moves the whole world): the
    // kept texture is copied as far moved, its margin showing what came into view.
    float moved[2] = {0, 0};
    const bool bKeptHolds =
        m_keptTexture && viewport[2] == m_iKeptW && viewport[3] == m_iKeptH && KeptMoved(moved);
    if (m_keptTexture && !bKeptHolds) {
        // Not copied again before the calls have held still a while: its memory goes now,
        // while the frame's new drawings are made.
        m_target.Free(m_keptTexture);
        m_keptTexture = {};
        m_kept = 0;
    }
    // The first large calls the last kSteadyFrames frames all shared with the one before them
    // are kept drawn; one call alone (the background) is no cheaper copied than made.
    m_recent[m_iNextRecent] = shared;
    m_iNextRecent = (m_iNextRecent + 1) % kSteadyFrames;
    m_iRecentFrames = std::min(m_iRecentFrames + 1, kSteadyFrames);
    // Under a full-screen panel nothing before it is seen: neither the kept start nor those
    // calls are made, their sleeping textures stay asleep and no copies are turned for them.
    // A screen-filling drawing among the leading large ones is kept drawn as they are.
    if (const size_t hidden = HiddenStart(m_calls, viewport);
        hidden > m_kept && hidden > LargeStart(m_calls, m_calls.size())) {
        m_made.assign(m_calls.begin() + ptrdiff_t(hidden), m_calls.end());
        for (const DrawCall& c : m_made)
            if (c.texture)
                wake(c.texture);
        if (bSoftware)
            m_copies.Apply(m_made);
        if (ClipToChange(viewport, bOverLast))
            Make(m_target, m_made.data(), m_made.size(), bSoftware ? &m_pool : nullptr);
        Made();
        return;
    }
    // The kept calls are not made again: their textures may sleep.
    m_made.assign(m_calls.begin(), m_calls.end());
    for (auto c = m_made.begin() + ptrdiff_t(m_kept); c != m_made.end(); ++c)
        if (c->texture)
            wake(c->texture);
    if (bSoftware)
        m_copies.Apply(m_made);
    const size_t steady =
        m_iRecentFrames == kSteadyFrames
            ? LargeStart(m_calls, *std::min_element(m_recent.begin(), m_recent.end()))
            : 0;
    // Only a start that covers the area first (the background) can be copied unblended.
    const bool bCovers = !m_calls.empty() && m_calls[0].kind == DrawCall::Kind::Fill &&
                         !m_calls[0].bBlend && m_calls[0].dst[0] <= 0 && m_calls[0].dst[1] <= 0 &&
                         m_calls[0].dst[2] >= float(viewport[2]) &&
                         m_calls[0].dst[3] >= float(viewport[3]);
    if (bCovers && !m_bCannotKeep && steady >= 2 && steady > m_kept) {
        Keep(viewport, steady, moved[0] != 0 || moved[1] != 0, wake);
        moved[0] = moved[1] = 0;
    }
    if (ClipToChange(viewport, bOverLast)) {
        if (m_kept > 0) {
            const SDL_Rect from{kKeptMargin - int(std::lround(moved[0])),
                                kKeptMargin - int(std::lround(moved[1])), m_iKeptW, m_iKeptH};
            const SDL_Rect to{0, 0, m_iKeptW, m_iKeptH};
            SDL_RenderCopy(r, m_target.Get(m_keptTexture), &from, &to);
        }
        Make(m_target, m_made.data() + m_kept, m_made.size() - m_kept,
             bSoftware ? &m_pool : nullptr);
    }
    Made();
}

bool DrawList::ClipToChange(const int viewport[4], bool bOverLast) {
    // A kept copy let go and another made leave calls unlike: each has a handle of its own.
    if (!bOverLast || m_lastMade.empty())
        return true;
    // Where no call that covers a pixel changed, nor came or went, the pixel is as it was.
    float area[4] = {0, 0, 0, 0};
    bool bChanged = false;
    const size_t n = std::max(m_made.size(), m_lastMade.size());
    for (size_t i = 0; i < n; ++i) {
        const bool bNow = i < m_made.size(), bLast = i < m_lastMade.size();
        if (bNow && bLast && m_made[i] == m_lastMade[i])
            continue;
        for (const DrawCall* c : {bNow ? &m_made[i] : nullptr, bLast ? &m_lastMade[i] : nullptr}) {
            if (!c)
                continue;
            float box[4];
            Touches(*c, box);
            if (!bChanged) {
                std::copy(box, box + 4, area);
                bChanged = true;
                continue;
            }
            area[0] = std::min(area[0], box[0]);
            area[1] = std::min(area[1], box[1]);
            area[2] = std::max(area[2], box[2]);
            area[3] = std::max(area[3], box[3]);
        }
    }
    const int x0 = std::max(0, int(std::floor(area[0])));
    const int y0 = std::max(0, int(std::floor(area[1])));
    const int x1 = std::min(viewport[2], int(std::ceil(area[2])));
    const int y1 = std::min(viewport[3], int(std::ceil(area[3])));
    if (x1 <= x0 || y1 <= y0)
        return false;
    const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    if (clip.w < viewport[2] || clip.h < viewport[3])
        SDL_RenderSetClipRect(m_target.renderer(), &clip);
    return true;
}

void DrawList::Made() {
    SDL_RenderSetClipRect(m_target.renderer(), nullptr);
    m_lastMade.swap(m_made);
}

bool DrawList::KeptMoved(float moved[2]) const {
    if (m_calls.size() < m_kept || m_keptCalls.size() != m_kept)
        return false;
    // The background stays; every other kept call moved as far as the first, or none did.
    // Each call is placed on whole pixels by itself, so a world moved by a fraction of a pixel
    // (a shaking camera) moves its calls a pixel apart: as long as they are no further apart,
    // the kept texture is copied as far as the first moved, the others a pixel from where
    // they would be drawn alone until the world comes to rest, rather than rasterising them
    // all again at full size for a moment's shake.
    if (m_kept > 0 && !(m_calls[0] == m_keptCalls[0]))
        return false;
    float low[2] = {0, 0}, high[2] = {0, 0};
    for (size_t i = 1; i < m_kept; ++i) {
        DrawCall was = m_keptCalls[i];
        const float d[2] = {m_calls[i].dst[0] - was.dst[0], m_calls[i].dst[1] - was.dst[1]};
        for (int k = 0; k < 2; ++k) {
            if (i == 1)
                moved[k] = low[k] = high[k] = d[k];
            low[k] = std::min(low[k], d[k]);
            high[k] = std::max(high[k], d[k]);
            was.dst[k] = m_calls[i].dst[k];
        }
        if (!(was == m_calls[i]) || high[0] - low[0] > 1.01f || high[1] - low[1] > 1.01f)
            return false;
    }
    return std::fabs(moved[0]) <= float(kKeptMargin) && std::fabs(moved[1]) <= float(kKeptMargin);
}

void DrawList::Keep(const int viewport[4], size_t count, bool bMoved,
                    const std::function<void(TextureHandle)>& wake) {
    SDL_Renderer* r = m_target.renderer();
    // The kept texture holds the first m_kept calls, unchanged since: the next ones go on top
    // (all of them again when the kept ones moved since they were drawn).
    const size_t from = bMoved ? 0 : m_kept;
    m_kept = 0;
    const int w = viewport[2] + 2 * kKeptMargin, h = viewport[3] + 2 * kKeptMargin;
    if (!m_keptTexture || m_iKeptW != viewport[2] || m_iKeptH != viewport[3]) {
        m_target.Free(m_keptTexture);
        m_keptTexture = m_target.Add(
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        m_iKeptW = viewport[2];
        m_iKeptH = viewport[3];
        if (!m_keptTexture) {
            Log::Warning(std::string("Cannot keep the still part of the frame: ") + SDL_GetError());
            m_bCannotKeep = true;
            return;
        }
        SDL_SetTextureBlendMode(m_target.Get(m_keptTexture), SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(r, m_target.Get(m_keptTexture)) != 0) {
        m_bCannotKeep = true;
        return;
    }
    // Drawn a margin in from the texture's edges; the background covers the margin too.
    // Moved, they are all drawn again as gathered: their textures may sleep.
    const std::vector<DrawCall>& calls = bMoved ? m_calls : m_made;
    m_moved.assign(calls.begin() + ptrdiff_t(from), calls.begin() + ptrdiff_t(count));
    for (DrawCall& c : m_moved) {
        if (bMoved && c.texture)
            wake(c.texture);
        c.dst[0] += float(kKeptMargin);
        c.dst[1] += float(kKeptMargin);
        for (DrawCall::Vertex& v : c.vertices) {
            v.x += float(kKeptMargin);
            v.y += float(kKeptMargin);
        }
    }
    if (from == 0 && !m_moved.empty()) {
        m_moved[0].dst[0] = m_moved[0].dst[1] = 0;
        m_moved[0].dst[2] = float(w);
        m_moved[0].dst[3] = float(h);
    }
    Make(m_target, m_moved.data(), m_moved.size(), m_pool ? &m_pool : nullptr);
    SDL_SetRenderTarget(r, nullptr);
    SetViewport(r, viewport);
    m_keptCalls.assign(m_calls.begin(), m_calls.begin() + ptrdiff_t(count));
    m_kept = count;
    for (size_t i = 0; i < count; ++i) {
        const TextureHandle t = m_calls[i].texture;
        const auto rest = m_calls.begin() + ptrdiff_t(count);
        if (t && std::find(m_keptOnly.begin(), m_keptOnly.end(), t) == m_keptOnly.end() &&
            std::none_of(rest, m_calls.end(), [&](const DrawCall& c) { return c.texture == t; }))
            m_keptOnly.push_back(t);
    }
}
