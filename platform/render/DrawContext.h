#pragma once
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Transform.h"
#include "platform/render/Quad.h"
#include "platform/render/Rect.h"
#include "platform/render/TextStyle.h"
#include "platform/render/TextureHandle.h"
#include "platform/render/View.h"

struct DrawCall;
class Sprite;
class TextureCache;
class TextCache;

// The drawing calls of one frame, gathered as calls to the renderer (the frame's draw list).
// World calls go through the camera's view (world units); screen calls take pixels with
// origin bottom-left (the interface and overlays use those). Vector sprites are rasterised at
// about the size they cover on screen.
class DrawContext {
public:
    DrawContext(std::vector<DrawCall>& calls, TextureCache& textures, TextCache& texts,
                const View& view);

    // The camera's view, through which the world calls draw.
    const View& view() const { return m_view; }
    void SetView(const View& view) { m_view = view; }
    // The frame's rendered text, for measuring a caption before it is drawn.
    TextCache& texts() const { return m_texts; }

    // World space.
    // The sprite at its native size under the matrix, around its pivot.
    void DrawSprite(const Sprite* pSprite, const Affine3& worldMatrix, Color tint, bool bFlipX);
    // The sprite stretched to a world size, centred on a point and turned (particles).
    void DrawSprite(const Sprite* pSprite, Vec2 center, Vec2 worldSize, float fAngleDeg, Color tint,
                    bool bFlipX = false);
    // A flat coloured rectangle.
    void DrawQuad(Vec2 center, Vec2 size, float fAngleDeg, Color color);

    // Screen space.
    // The part uvMin..uvMax of the sprite (normalised, v up) mapped onto the quad.
    void DrawSpriteScreen(const Sprite* pSprite, const Quad& quad, Color tint, Vec2 uvMin = {0, 0},
                          Vec2 uvMax = {1, 1});
    void DrawQuadScreen(const Quad& quad, Color color);
    // Text in a rectangle; fScale stretches the rasterised glyphs (a pulse tween) without
    // rasterising them again.
    void DrawText(const std::string& sText, const Rect& rect, const TextStyle& style,
                  float fScale = 1.f);
    // Where a block of text of that size lands in its rectangle, by the alignment.
    static Rect PlaceText(const Rect& rect, TextAlign alignment, float fWidth, float fHeight);

private:
    void Geometry(TextureHandle texture, const Quad& quad, Color color, Vec2 uvMin, Vec2 uvMax);
    Quad WorldQuad(const Affine3& m, Vec2 lo, Vec2 size) const;

    std::vector<DrawCall>& m_calls;
    TextureCache& m_textures;
    TextCache& m_texts;
    View m_view;
};
