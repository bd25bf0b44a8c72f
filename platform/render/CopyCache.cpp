/*
 * Rewrites a frame's scaled, turned or flipped copies into straight copies of kept textures that
 * already hold the result. Apply is meant to run once a frame, since its frame counter decides
 * which drawings are steady and which copies are old. Entries are keyed by source texture, source
 * rectangle, drawn size, angle step and flip, and may exist without a texture while their frames
 * are counted. The byte total must match the textures held, because MakeRoom drops the oldest
 * copies by it.
 */
#include "platform/render/CopyCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/detail/RenderTarget.h"

CopyCache::~CopyCache() {
    Clear();
}

void CopyCache::Clear() {
    for (auto& [key, e] : m_entries)
        FreeOwn(e.texture);
    m_entries.clear();
    m_bytes = 0;
}

void CopyCache::Apply(std::vector<DrawCall>& calls) {
    ++m_frame;
    ForgetGone();
    // The sweep runs once per kUnusedFrames frames, so an unused entry lasts between one and two
    // such periods. If the period were 100, an entry last used at frame 150 would stay at 200 and
    // go at 300.
    if (m_frame % kUnusedFrames == 0)
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->second.lastFrame + kUnusedFrames >= m_frame) {
                ++it;
                continue;
            }
            Release(it->second);
            it = Erase(it);
        }
    for (DrawCall& c : calls) {
        if (c.kind != DrawCall::Kind::Copy)
            continue;
        const int w = static_cast<int>(std::lround(c.dst[2]));
        const int h = static_cast<int>(std::lround(c.dst[3]));
        // Rounding the size and angle lets nearly equal drawings share one entry.
        const int step = static_cast<int>(std::lround(c.angle / kAngleStep));
        const bool bStraight = step == 0 && c.flip == 0 && w == c.src[2] && h == c.src[3];
        if (bStraight || w < 1 || h < 1 || w > 4096 || h > 4096)
            continue;
        if (NearlyItsSize(c, w, h)) {
            // Copied at its raster's size, centred: stretching a blended drawing this large
            // goes through a temporary image of the drawn size, and it gets a raster of its
            // own size within a few frames.
            const float cx = c.dst[0] + 0.5f * c.dst[2], cy = c.dst[1] + 0.5f * c.dst[3];
            // A drawing at x 10 and 1010 wide, from a raster 1000 wide, has its centre at 515 and
            // so moves to x 15.
            c.dst[0] = std::round(cx - 0.5f * float(c.src[2]));
            c.dst[1] = std::round(cy - 0.5f * float(c.src[3]));
            c.dst[2] = float(c.src[2]);
            c.dst[3] = float(c.src[3]);
            continue;
        }
        Entry& e =
            EntryFor({c.texture, c.src[0], c.src[1], c.src[2], c.src[3], w, h, step, c.flip});
        // Several calls may share an entry, so a frame counts once; a skipped frame starts the run
        // again at 1.
        if (e.lastFrame != m_frame)
            e.frames = e.lastFrame + 1 == m_frame ? e.frames + 1 : 1;
        e.lastFrame = m_frame;
        // Small turned or flipped drawings are kept at first sight. Others must hold still first,
        // as a size that changes each frame makes a new key each time and would fill the cache
        // with copies used once.
        const bool bSmallTurn = (step != 0 || c.flip != 0) && w * h <= kSmallPixels;
        const bool bWanted = bSmallTurn || e.frames >= kSteadyFrames;
        // The order matters: Bounds sets the entry's size, which Draw then uses for the texture.
        // When a step fails, the call stays as it was and is drawn the ordinary way.
        if (!e.texture && (!bWanted || e.bTried ||
                           !MakeRoom(Bounds(float(w), float(h), float(step) * kAngleStep, e)) ||
                           !Draw(c, float(step) * kAngleStep, e)))
            continue;
        // The kept copy, centred where the turned one would be, on whole pixels.
        const float cx = c.dst[0] + 0.5f * c.dst[2], cy = c.dst[1] + 0.5f * c.dst[3];
        c.texture = e.texture;
        c.src[0] = c.src[1] = 0;
        c.src[2] = e.w;
        c.src[3] = e.h;
        c.dst[0] = std::round(cx - 0.5f * float(e.w));
        c.dst[1] = std::round(cy - 0.5f * float(e.h));
        c.dst[2] = float(e.w);
        c.dst[3] = float(e.h);
        // A turned copy has transparent corners, so it must blend even when its source did not.
        c.bBlend = c.bBlend || step != 0;
        c.angle = 0;
        c.flip = 0;
    }
}

bool CopyCache::NearlyItsSize(const DrawCall& c, int w, int h) {
    // Within one percent of the raster: for 1000 pixels, 1010 passes and 1011 does not.
    auto near = [](int drawn, int raster) { return std::abs(drawn - raster) * 100 <= raster; };
    return c.angle == 0 && c.flip == 0 && w * h >= DrawCall::kLargePixels && near(w, c.src[2]) &&
           near(h, c.src[3]);
}

// Sets the entry to the box around the turned drawing and returns its bytes at four a pixel. 100
// by 50 at 45 degrees needs 106.07 each way, so 107 by 107 and 45796 bytes.
size_t CopyCache::Bounds(float w, float h, float fAngle, Entry& e) {
    const float rad = fAngle * float(M_PI) / 180.f;
    const float cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    e.w = static_cast<int>(std::ceil(w * cs + h * sn));
    e.h = static_cast<int>(std::ceil(w * sn + h * cs));
    return size_t(e.w) * size_t(e.h) * 4;
}

CopyCache::Entry& CopyCache::EntryFor(const Key& key) {
    const auto at = m_entries.lower_bound(key);
    if (at != m_entries.end() && at->first == key)
        return at->second;
    if (m_spare.empty())
        return m_entries.emplace_hint(at, key, Entry{})->second;
    // Reusing an erased node saves an allocation; its old texture and counts are reset with the
    // key.
    auto node = std::move(m_spare.back());
    m_spare.pop_back();
    node.key() = key;
    node.mapped() = Entry{};
    return m_entries.insert(at, std::move(node))->second;
}

std::map<CopyCache::Key, CopyCache::Entry>::iterator CopyCache::Erase(
    std::map<Key, Entry>::iterator it) {
    // The caller must call Release first, because the node goes to the spares without freeing its
    // texture. The next position is taken before the extraction makes this one unusable.
    const auto next = std::next(it);
    m_spare.push_back(m_entries.extract(it));
    return next;
}

void CopyCache::ForgetGone() {
    if (m_target.losses() == m_iLosses)
        return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!m_target.Drawable(std::get<0>(it->first))) {
            Release(it->second);
            it = Erase(it);
        } else {
            ++it;
        }
    }
    // Letting those copies go counts too: a later look starts after them.
    m_iLosses = m_target.losses();
}

void CopyCache::Release(Entry& e) {
    if (!e.texture)
        return;
    FreeOwn(e.texture);
    m_bytes -= size_t(e.w) * size_t(e.h) * 4;
}

// Freeing a copy changes the target's loss count too. If the cache was up to date before, it takes
// the new count and avoids a needless search; if not, the difference stays so that ForgetGone
// still looks.
void CopyCache::FreeOwn(TextureHandle& texture) {
    const bool bLookedLast = m_target.losses() == m_iLosses;
    m_target.Free(texture);
    texture = {};
    if (bLookedLast)
        m_iLosses = m_target.losses();
}

bool CopyCache::MakeRoom(size_t bytes) {
    if (m_bytes + bytes <= kBudgetBytes)
        return true;
    // One copy as large as a good part of the budget would push out all the rest: that one
    // is turned each frame (a stretched drawing soon has a raster of its own size).
    if (bytes > kBudgetBytes / 4)
        return false;
    // Copies used in this frame are passed over, since calls already rewritten hold their handles.
    m_oldest.clear();
    for (auto& [key, e] : m_entries)
        if (e.texture && e.lastFrame < m_frame)
            m_oldest.push_back(&e);
    std::sort(m_oldest.begin(), m_oldest.end(),
              [](const Entry* a, const Entry* b) { return a->lastFrame < b->lastFrame; });
    for (Entry* e : m_oldest) {
        if (m_bytes + bytes <= kBudgetBytes)
            break;
        Release(*e);
        // Drawn again, it may be kept again.
        e->bTried = false;
        e->frames = 0;
    }
    return m_bytes + bytes <= kBudgetBytes;
}

bool CopyCache::Draw(const DrawCall& c, float fAngle, Entry& e) {
    // A sleeping texture (drawn only into the kept start) has no pixels to copy until woken.
    SDL_Texture* source = m_target.Get(c.texture);
    if (!source)
        return false;
    // Set after the sleeping check, so a sleeping source is tried again later but a failed drawing
    // is not repeated each frame.
    e.bTried = true;
    SDL_Renderer* r = m_target.renderer();
    const float w = std::round(c.dst[2]), h = std::round(c.dst[3]);
    e.texture = m_target.Add(
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, e.w, e.h));
    if (!e.texture)
        return false;
    SDL_Texture* previousTarget = SDL_GetRenderTarget(r);
    SDL_Rect viewport;
    SDL_RenderGetViewport(r, &viewport);
    // The bytes are not counted yet, so this frees the texture directly instead of through
    // Release.
    if (SDL_SetRenderTarget(r, m_target.Get(e.texture)) != 0) {
        FreeOwn(e.texture);
        return false;
    }
    // The source's own pixels, alpha and all: the copy's tint and blending come later.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    // Clearing to transparent leaves the corners outside the turned drawing empty.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    const SDL_Rect src{c.src[0], c.src[1], c.src[2], c.src[3]};
    // Centred in the texture, and turned about its own middle: 100 by 50 in 107 by 107 starts at
    // (3.5, 28.5).
    const SDL_FRect dst{0.5f * (float(e.w) - w), 0.5f * (float(e.h) - h), w, h};
    SDL_RenderCopyExF(r, source, &src, &dst, fAngle, nullptr,
                      static_cast<SDL_RendererFlip>(c.flip));
    SDL_SetRenderTarget(r, previousTarget);
    SDL_RenderSetViewport(r, &viewport);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(m_target.Get(e.texture), SDL_BLENDMODE_BLEND);
    m_bytes += size_t(e.w) * size_t(e.h) * 4;
    return true;
}
