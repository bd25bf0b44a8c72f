#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/render/DrawContext.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

float Text::readingScale = 1.f;

bool Text::Layout(Placement& out) {
    UiRect* rt = rectTransform();
    const Canvas* canvas = FindInParents<Canvas>();
    if (!rt || !canvas || m_sText.empty())
        return false;
    out.fFactor = canvas->scaleFactor();
    Rect local = rt->rect();
    Quad q = rt->GetScreenQuad();
    // Scale tweens below the canvas stretch the glyphs rasterised at the canvas's scale.
    out.fStretch = local.width > 0 ? Vec2::Distance(q.p[0], q.p[1]) / (local.width * out.fFactor)
                   : local.height > 0
                       ? Vec2::Distance(q.p[0], q.p[3]) / (local.height * out.fFactor)
                       : 1.f;
    out.pixels = rt->GetScreenRect();
    out.bFramed = false;
    // Only a larger caption is fitted to its frame.
    for (Transform* t = &transform(); readingScale > 1 && t && !out.bFramed; t = t->parent())
        if (UiRect* frame = t->node().GetComponent<UiRect>();
            frame && t->node().GetComponent<Image>()) {
            out.bFramed = true;
            out.frame = frame->GetScreenRect();
        }
    return true;
}

namespace {
// What a larger caption must keep within: the width it wraps at (the rectangle's), the block's
// largest size, its frame, and whether it may cut a word (only where it must at its set size
// too).
struct Room {
    Rect rect;
    int iWrap;
    float fWidth, fHeight;
    bool bBounded;
    Rect bounds;
    bool bWordCut;
};

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.xMax() <= outer.xMax() && inner.y >= outer.y &&
           inner.yMax() <= outer.yMax();
}

bool Fits(TextCache& texts, const std::string& sText, const TextStyle& style, const Room& room) {
    const TextCache::Size size = texts.Measure(sText, style, style.bWrap ? room.iWrap : 0);
    if (size.iWidth <= 0 || size.iWidth > room.fWidth || size.iHeight > room.fHeight ||
        (size.bWordCut && !room.bWordCut))
        return false;
    return !room.bBounded || Inside(DrawContext::PlaceText(room.rect, style.alignment,
                                                           float(size.iWidth), float(size.iHeight)),
                                    room.bounds);
}

// The style at a larger pixel size that fits the room, as it is or, for a one-line caption,
// on even lines; false when neither does.
bool FitAt(TextCache& texts, const std::string& sText, TextStyle& style, int iPixels,
           const Room& room) {
    TextStyle tried = style;
    tried.iPixelSize = iPixels;
    if (!Fits(texts, sText, tried, room)) {
        if (tried.bWrap)
            return false;
        tried.bWrap = tried.bBalance = true;
        if (!Fits(texts, sText, tried, room))
            return false;
    }
    style = tried;
    return true;
}
}  // namespace

TextStyle Text::Style(TextCache& texts, const Placement& at) {
    TextStyle style;
    style.iPixelSize = static_cast<int>(std::lround(fontSize * at.fFactor));
    style.alignment = alignment;
    style.bWrap = wrap;
    style.bBalance = balanced;
    style.outline = outlineColor;
    style.iOutlinePixels = std::max(1, static_cast<int>(std::lround(outlineWidth * at.fFactor)));
    const int larger = static_cast<int>(std::lround(fontSize * at.fFactor * readingScale));
    if (larger <= style.iPixelSize)
        return style;
    // Fitted as drawn without a scale tween; the frame from the rectangle's corner, so a
    // moving panel keeps its fits.
    const Rect rect{at.pixels.x, at.pixels.y, at.pixels.width / at.fStretch,
                    at.pixels.height / at.fStretch};
    const Rect frame = at.bFramed
                           ? Rect{at.frame.x - rect.x, at.frame.y - rect.y,
                                  at.frame.width / at.fStretch, at.frame.height / at.fStretch}
                           : Rect{};
    const int w = std::max(1, static_cast<int>(rect.width));
    const int h = static_cast<int>(rect.height);
    if (m_fit.sText == m_sText && m_fit.iWidth == w && m_fit.iHeight == h &&
        m_fit.iLarger == larger && m_fit.set == style && m_fit.frame.x == frame.x &&
        m_fit.frame.y == frame.y && m_fit.frame.width == frame.width &&
        m_fit.frame.height == frame.height)
        return m_fit.fitted;
    m_fit = {m_sText, w, h, larger, frame, style, style};
    // At its set size: a block that already reaches past its rectangle or frame (a short box
    // under a tall font) may take as much room again.
    const TextCache::Size set = texts.Measure(m_sText, style, wrap ? w : 0);
    const Rect setAt =
        DrawContext::PlaceText(rect, alignment, float(set.iWidth), float(set.iHeight));
    const Rect bounds{rect.x + frame.x, rect.y + frame.y, frame.width, frame.height};
    const Room room{
        rect, w, std::max(rect.width, float(set.iWidth)),
        // A one-line caption's line may grow past a snug rectangle (inside its
        // frame); lines may not take more room.
        std::max(rect.height, set.iLines == 1 ? set.iHeight * readingScale : float(set.iHeight)),
        at.bFramed, Inside(setAt, bounds) ? bounds : bounds.Union(setAt), set.bWordCut};
    // The largest size that fits, found by halving: a caption that fits at one size fits
    // at the smaller ones.
    int lo = style.iPixelSize, hi = larger;
    TextStyle best = style;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (TextStyle tried = style; FitAt(texts, m_sText, tried, mid, room)) {
            best = tried;
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    m_fit.fitted = best;
    return best;
}

void Text::DrawUI(DrawContext& ctx, Color tint) {
    Placement at;
    if (!Layout(at))
        return;
    if (const Button* b = GetComponent<Button>())
        tint = tint * b->StateTint();
    TextStyle style = Style(ctx.texts(), at);
    style.color = color() * tint;
    ctx.DrawText(m_sText, at.pixels, style, at.fStretch);
}
