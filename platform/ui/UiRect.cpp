/*
 * Works out an element's rectangle from its parent's and keeps its Transform at the anchor point
 * plus an offset. The offset is not stored: it is the local position minus m_lastAnchor, so the
 * two must change together. Refresh shifts the object when the anchor point moves, and
 * GetScreenQuad refreshes the chain of parents before it projects the corners.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace {
// The rectangle children are laid out in: a canvas's, an element's, or none.
Rect RectOf(const Transform* t) {
    if (!t)
        return {};
    const Node& go = t->node();
    if (const Canvas* c = go.GetComponent<Canvas>())
        return c->rect();
    if (const UiRect* rt = go.GetComponent<UiRect>())
        return rt->rect();
    return {};
}

Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

Rect UiRect::rect() const {
    if (const Canvas* c = GetComponent<Canvas>())
        return c->rect();
    Rect p = RectOf(transform().parent());
    // The parent's rectangle may itself depend on its own parent, and so on upwards. With a parent
    // 400 wide, anchors at 0.25 and 0.75 and sizeAdded.x of 20, the width is 400 * 0.5 + 20 = 220,
    // and a pivot of 0.5 puts the left edge at -110.
    Vec2 size{p.width * (anchorMax.x - anchorMin.x) + sizeAdded.x,
              p.height * (anchorMax.y - anchorMin.y) + sizeAdded.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 UiRect::AnchorPoint() const {
    Rect p = RectOf(transform().parent());
    // The pivot picks the point between the two anchors; when they are equal it has no effect.
    Vec2 a = Lerp2(anchorMin, anchorMax, pivot);
    return {p.x + p.width * a.x, p.y + p.height * a.y};
}

Vec2 UiRect::anchorOffset() const {
    return transform().localPosition().xy() - m_lastAnchor;
}

void UiRect::SetAnchorOffset(Vec2 p) {
    m_lastAnchor = AnchorPoint();
    Vec3 lp = transform().localPosition();
    transform().SetLocalPosition({m_lastAnchor.x + p.x, m_lastAnchor.y + p.y, lp.z});
}

Vec3 UiRect::localScale() const {
    return transform().localScale();
}

void UiRect::SetLocalScale(Vec3 s) {
    transform().SetLocalScale(s);
}

void UiRect::SetAnchor(Vec2 anchor, Vec2 size) {
    // Read before SetAnchorOffset replaces m_lastAnchor, or the old offset would be lost.
    Vec2 pos = anchorOffset();
    anchorMin = anchorMax = anchor;
    sizeAdded = size;
    SetAnchorOffset(pos);
}

void UiRect::Stretch() {
    Vec2 pos = anchorOffset();
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeAdded = {0, 0};
    SetAnchorOffset(pos);
}

void UiRect::Refresh() {
    if (GetComponent<Canvas>())
        return;
    Vec2 anchor = AnchorPoint();
    if (anchor == m_lastAnchor)
        return;
    Vec3 lp = transform().localPosition();
    // Moves by the anchor's shift only: an object at 110 with its anchor going from 100 to 130
    // lands at 140, still 10 away.
    transform().SetLocalPosition(
        {lp.x + anchor.x - m_lastAnchor.x, lp.y + anchor.y - m_lastAnchor.y, lp.z});
    m_lastAnchor = anchor;
}

Quad UiRect::GetScreenQuad() {
    // Every element above must sit where its anchors say before the world matrix is read.
    for (Transform* t = &transform(); t; t = t->parent()) {
        Node& go = t->node();
        if (Canvas* c = go.GetComponent<Canvas>(); c && c->isRootCanvas()) {
            c->UpdateTransform();
            break;
        }
        if (UiRect* rt = go.GetComponent<UiRect>())
            rt->Refresh();
    }
    Rect r = rect();
    Affine3 m = transform().WorldMatrix();
    View v = Camera::MainView();
    Quad q = Quad::FromRect(r.x, r.y, r.width, r.height);
    for (Vec2& p : q.p)
        p = v.WorldToScreen(m.Point(Vec3{p}).xy());
    return q;
}

Rect UiRect::GetScreenRect() {
    Quad q = GetScreenQuad();
    // A rotated element's corners can be extreme in any order, so all four are compared.
    Vec2 lo = q.p[0], hi = q.p[0];
    for (Vec2 p : q.p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
