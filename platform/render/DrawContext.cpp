/*
 * Turns sprites, flat quads and text into entries of the frame's call list; nothing reaches the
 * renderer here. World calls build a matrix, pass its four corners through the view and join the
 * screen calls, and all of them end in Geometry, which picks a fill, a copy or two triangles for
 * the quad. Calls are appended in the order they are made, so later ones lie on top. Up to
 * Geometry y grows upwards; there it is turned over for the renderer.
 */
#include "platform/render/DrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/DrawCall.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

namespace {
uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(Math::Clamp01(v) * 255.f));
}

// The matrix's axes carry the size, so it takes the unit square around the origin to the turned
// rectangle. With size 4 x 2 and 90 degrees, the corner (0.5, 0.5) lands at (-1, 2) from the
// centre.
Affine3 Placement(Vec2 center, Vec2 size, float fAngleDeg) {
    float c = std::cos(fAngleDeg * Math::Deg2Rad), s = std::sin(fAngleDeg * Math::Deg2Rad);
    return {Vec3{c * size.x, s * size.x, 0}, Vec3{-s * size.y, c * size.y, 0}, Vec3{0, 0, 1},
            Vec3{center.x, center.y, 0}};
}
}  // namespace

// The list and both caches are held by reference and must outlive the context; the view is a copy,
// changed through SetView alone.
DrawContext::DrawContext(std::vector<DrawCall>& calls, TextureCache& textures, TextCache& texts,
                         const View& view)
    : m_calls(calls), m_textures(textures), m_texts(texts), m_view(view) {}

Quad DrawContext::WorldQuad(const Affine3& m, Vec2 lo, Vec2 size) const {
    Quad q;
    // The order matters: 0 to 1 runs along the width and 0 to 3 along the height. The size on
    // screen, the rectangle test and the texture corners all count on it.
    const Vec2 corners[4] = {lo, {lo.x + size.x, lo.y}, lo + size, {lo.x, lo.y + size.y}};
    for (int i = 0; i < 4; ++i)
        q.p[i] = m_view.WorldToScreen(m.Point(Vec3{corners[i]}).xy());
    return q;
}

void DrawContext::DrawSprite(const Sprite* pSprite, const Affine3& worldMatrix, Color tint,
                             bool bFlipX) {
    if (!pSprite)
        return;
    Vec2 size = pSprite->worldSize();
    // Puts the pivot at the matrix's origin: a 2 x 4 sprite with its pivot at (0.5, 0.5) starts at
    // (-1, -2).
    Vec2 lo{-pSprite->pivot.x * size.x, -pSprite->pivot.y * size.y};
    Quad q = WorldQuad(worldMatrix, lo, size);
    // Swapping the u ends mirrors the image within its quad; the quad itself stays where it is.
    if (bFlipX)
        DrawSpriteScreen(pSprite, q, tint, {1, 0}, {0, 1});
    else
        DrawSpriteScreen(pSprite, q, tint);
}

void DrawContext::DrawSprite(const Sprite* pSprite, Vec2 center, Vec2 worldSize, float fAngleDeg,
                             Color tint, bool bFlipX) {
    if (!pSprite)
        return;
    Quad q = WorldQuad(Placement(center, worldSize, fAngleDeg), {-0.5f, -0.5f}, {1, 1});
    if (bFlipX)
        DrawSpriteScreen(pSprite, q, tint, {1, 0}, {0, 1});
    else
        DrawSpriteScreen(pSprite, q, tint);
}

void DrawContext::DrawQuad(Vec2 center, Vec2 size, float fAngleDeg, Color color) {
    Geometry({}, WorldQuad(Placement(center, size, fAngleDeg), {-0.5f, -0.5f}, {1, 1}), color,
             {0, 0}, {1, 1});
}

void DrawContext::DrawSpriteScreen(const Sprite* pSprite, const Quad& quad, Color tint, Vec2 uvMin,
                                   Vec2 uvMax) {
    if (!pSprite || tint.a <= 0)
        return;
    float du = std::fabs(uvMax.x - uvMin.x), dv = std::fabs(uvMax.y - uvMin.y);
    // An empty part of the image has nothing to show, and would divide by zero below.
    if (du <= 0 || dv <= 0)
        return;
    // A sprite of one colour needs no texture: its colour times the tint is drawn as plain
    // geometry.
    if (Color flat; m_textures.FlatColor(pSprite, flat)) {
        Geometry({}, quad, flat * tint, uvMin, uvMax);
        return;
    }
    // The whole image's size on screen, from the share of it this quad shows.
    Vec2 drawn{Vec2::Distance(quad.p[0], quad.p[1]) / du,
               Vec2::Distance(quad.p[0], quad.p[3]) / dv};
    // The size asked for is the whole image's: a quad 100 pixels wide showing a quarter of the
    // width asks for 400. Without a texture nothing is drawn.
    if (TextureHandle texture = m_textures.Get(pSprite, drawn))
        Geometry(texture, quad, tint, uvMin, uvMax);
}

void DrawContext::DrawQuadScreen(const Quad& quad, Color color) {
    Geometry({}, quad, color, {0, 0}, {1, 1});
}

void DrawContext::DrawText(const std::string& sText, const Rect& rect, const TextStyle& style,
                           float fScale) {
    if (sText.empty() || style.color.a <= 0 || fScale <= 0)
        return;
    // Wraps in unscaled pixels, as the block is stretched afterwards: a width of 300 at scale 1.5
    // wraps at 200. At least 1, since 0 is what unwrapped text passes.
    int wrap = style.bWrap ? std::max(1, static_cast<int>(rect.width / fScale)) : 0;
    const TextCache::Entry& e = m_texts.Get(sText, style, wrap);
    if (!e.texture)
        return;
    const Rect at = PlaceText(rect, style.alignment, e.iWidth * fScale, e.iHeight * fScale);
    // The style, colour included, has gone to the text cache, so only its alpha is applied here.
    Color alphaOnly{1, 1, 1, style.color.a};
    Geometry(e.texture, Quad::FromRect(at.x, at.y, at.width, at.height), alphaOnly, {0, 0}, {1, 1});
}

Rect DrawContext::PlaceText(const Rect& rect, TextAlign alignment, float w, float h) {
    // The alignments must stay numbered row by row from the top left: 5 is column 2, row 1, so
    // right and middle. A block larger than the rectangle sticks out on the sides away from its
    // alignment.
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = col == 0 ? rect.x : col == 1 ? rect.center().x - w * 0.5f : rect.xMax() - w;
    float y = row == 0 ? rect.yMax() - h : row == 1 ? rect.center().y - h * 0.5f : rect.y;
    return {x, y, w, h};
}

namespace {
DrawCall& Append(std::vector<DrawCall>& calls, DrawCall::Kind kind, TextureHandle texture,
                 const SDL_Rect& src, const SDL_FRect& dst, double angle, int iFlip,
                 const SDL_Color& c, bool bBlend) {
    // The reference returned holds only until the next call is appended, which may move the list's
    // storage.
    DrawCall& call = calls.emplace_back();
    call.kind = kind;
    call.texture = texture;
    call.src[0] = src.x;
    call.src[1] = src.y;
    call.src[2] = src.w;
    call.src[3] = src.h;
    call.dst[0] = dst.x;
    call.dst[1] = dst.y;
    call.dst[2] = dst.w;
    call.dst[3] = dst.h;
    call.angle = angle;
    call.flip = iFlip;
    call.color = {c.r, c.g, c.b, c.a};
    call.bBlend = bBlend;
    return call;
}

// A quad that is a rectangle (turned, perhaps mirrored) as a centre, size, angle and mirror.
struct Placed {
    Vec2 center, size;
    float fAngleDeg;  // counter-clockwise on screen
    bool bMirrored;
};

// Whether a copy a little off its source's size is drawn at that size instead: give or take
// a rounding, or for a large one (the sky a frame before its raster of the new size is made)
// a few pixels.
bool NearSize(float drawn, int source, bool bLarge) {
    if (!bLarge)
        return std::lround(drawn) == source;
    // One percent of the source, held between half a pixel and 4: 3 pixels for a side of 300, 4
    // for one of 1000.
    return std::fabs(drawn - float(source)) <= std::clamp(0.01f * float(source), 0.5f, 4.f);
}

// An upright copy on whole pixels. At the source's own size (near enough) it takes exactly
// that size: the renderer then copies pixels straight, sharp and cheap, where a size a
// fraction off would make it stretch the whole image through a temporary one.
SDL_FRect SnapUpright(const SDL_FRect& dst, const SDL_Rect& src) {
    const bool bLarge = src.w * src.h >= DrawCall::kLargePixels;
    if (NearSize(dst.w, src.w, bLarge) && NearSize(dst.h, src.h, bLarge)) {
        const float w = float(src.w), h = float(src.h);
        // Half the difference in size goes to each side, so the centre stays put but for the
        // rounding.
        return {std::round(dst.x + 0.5f * (dst.w - w)), std::round(dst.y + 0.5f * (dst.h - h)), w,
                h};
    }
    // Rounds the edges, not the size, so neighbours sharing an edge still meet: 10.4 to 30.8
    // becomes 10 to 31, and the next one starts at 31.
    const float x0 = std::round(dst.x), y0 = std::round(dst.y);
    return {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
}

// Fills the result only when it returns true; a quad with a side of no length is refused.
bool AsRectangle(const Quad& q, Placed& out) {
    Vec2 ex = q.p[1] - q.p[0], ey = q.p[3] - q.p[0];
    float w = ex.Magnitude(), h = ey.Magnitude();
    if (w <= 0 || h <= 0)
        return false;
    // The slack is 1% of the longer side. Opposite sides may differ by that much, and the height
    // may lean that far along the width: one pixel for a quad of 100 x 50.
    const float tol = 0.01f * std::max(w, h);
    if (Vec2::Distance(q.p[2] - q.p[1], ey) > tol || std::fabs(Vec2::Dot(ex, ey)) > tol * w)
        return false;
    out = {(q.p[0] + q.p[2]) * 0.5f,
           {w, h},
           std::atan2(ex.y, ex.x) * Math::Rad2Deg,
           ex.x * ey.y - ex.y * ey.x < 0};
    return true;
}
}  // namespace

void DrawContext::Geometry(TextureHandle texture, const Quad& quad, Color color, Vec2 uvMin,
                           Vec2 uvMax) {
    if (color.a <= 0)
        return;
    SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    const float screenH = m_view.screenSize.y;
    Placed r;
    // Rectangles go through the renderer's copy, which samples large textures exactly; its
    // triangle path is kept for the rare sheared quad.
    if (AsRectangle(quad, r)) {
        SDL_FRect dst{r.center.x - r.size.x * 0.5f, screenH - r.center.y - r.size.y * 0.5f,
                      r.size.x, r.size.y};
        if (!texture) {
            // A fill has no angle, so only quarter turns can be one; other turned rectangles of
            // plain colour go on to the triangles.
            if (std::fabs(std::remainder(r.fAngleDeg, 90.f)) < 0.01f) {
                // At 90 or 270 degrees width and height change places.
                if (std::fabs(std::remainder(r.fAngleDeg, 180.f)) > 45.f)
                    dst = {r.center.x - r.size.y * 0.5f, screenH - r.center.y - r.size.x * 0.5f,
                           r.size.y, r.size.x};
                Append(m_calls, DrawCall::Kind::Fill, {}, {}, dst, 0, 0, c, true);
                return;
            }
        } else {
            int tw = 0, th = 0;
            m_textures.SizeOf(texture, tw, th);
            float u0 = std::min(uvMin.x, uvMax.x), u1 = std::max(uvMin.x, uvMax.x);
            float v0 = std::min(uvMin.y, uvMax.y), v1 = std::max(uvMin.y, uvMax.y);
            // Image rows count from the top while v grows upwards, so the upper v gives the first
            // row: v 0.5 to 0.75 of 200 rows is rows 50 to 100.
            SDL_Rect src{static_cast<int>(std::lround(u0 * tw)),
                         static_cast<int>(std::lround((1.f - v1) * th)), 0, 0};
            // The size lies between two rounded edges, so adjoining parts share their border; a
            // sliver still takes one pixel.
            src.w = std::max(1, static_cast<int>(std::lround(u1 * tw)) - src.x);
            src.h = std::max(1, static_cast<int>(std::lround((1.f - v0) * th)) - src.y);
            bool bFlipH = uvMin.x > uvMax.x;
            // A mirrored quad is a turn plus a vertical flip. One mirrored left to right measures
            // as turned by 180 degrees, and the flip sets it upright again. A flip asked for by
            // the v ends cancels it.
            bool bFlipV = (uvMin.y > uvMax.y) != r.bMirrored;
            int flip = (bFlipH ? SDL_FLIP_HORIZONTAL : 0) | (bFlipV ? SDL_FLIP_VERTICAL : 0);
            if (std::fabs(std::remainder(r.fAngleDeg, 360.f)) < 0.01f)
                dst = SnapUpright(dst, src);
            // Unblended copies are cheaper to draw, and the draw list takes an upright one over
            // the whole area to hide all before it, so both the tint and the texture must be
            // opaque.
            const bool bBlend = c.a < 255 || !m_textures.IsOpaque(texture);
            // The angle changes sign because the renderer turns clockwise.
            Append(m_calls, DrawCall::Kind::Copy, texture, src, dst, -r.fAngleDeg, flip, c, bBlend);
            return;
        }
    }
    // Texture corners in the quad's own corner order.
    const Vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    DrawCall& call = Append(m_calls, DrawCall::Kind::Triangles, texture, {}, {}, 0, 0, c, true);
    for (int i = 0; i < 4; ++i) {
        // Screen y grows upwards, the renderer's downwards; texture v likewise.
        call.vertices[i] = {quad.p[i].x, screenH - quad.p[i].y, call.color, uv[i].x, 1.f - uv[i].y};
    }
}
