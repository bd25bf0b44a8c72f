#pragma once
#include "platform/ui/UiVisual.h"

class Sprite;

// A sprite stretched over the element's rectangle, or a flat colour when it has none.
// Filled images draw only the share fillAmount of the width, from the left.
class Image : public UiVisual {
public:
    enum class Type { Simple, Filled };

    Image() : UiVisual(Color::white()) {}
    explicit Image(const Sprite* pSprite) : UiVisual(Color::white()), m_pSprite(pSprite) {}
    const char* TypeName() const override { return "Image"; }

    const Sprite* sprite() const { return m_pSprite; }
    void SetSprite(const Sprite* pSprite) { m_pSprite = pSprite; }
    Type type = Type::Simple;
    float fillAmount = 1.f;  // 0..1, used by Filled images

    // Sizes the rectangle to the sprite's native size (pixels at 100 per unit).
    void SetNativeSize();
    void DrawUI(DrawContext& ctx, Color tint) override;

private:
    const Sprite* m_pSprite = nullptr;
};
