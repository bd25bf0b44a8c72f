#pragma once
#include "platform/core/MathTypes.h"
#include "platform/render/Renderer.h"

class Sprite;

// Draws one sprite at its native size under the object's world matrix, around the sprite's
// pivot. Colour and material colour both multiply it; the game fades them separately.
class SpriteView : public Renderer {
public:
    SpriteView() = default;
    explicit SpriteView(const Sprite* pSprite) : m_pSprite(pSprite) {}
    const char* TypeName() const override { return "SpriteView"; }

    const Sprite* sprite() const { return m_pSprite; }
    void SetSprite(const Sprite* pSprite) { m_pSprite = pSprite; }
    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    Color materialColor() const { return m_materialColor; }
    void SetMaterialColor(Color c) { m_materialColor = c; }
    bool flipX = false;

    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;

private:
    const Sprite* m_pSprite = nullptr;
    Color m_color = Color::white();
    Color m_materialColor = Color::white();
};
