/*
 * Start hides the title and records its resting place; each step then works out alpha and height
 * afresh from one clock and that place, so rounding does not build up.
 */
#include "ui/GameOverTitle.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

CK_METHODS(GameOverTitle)

void GameOverTitle::Start() {
    SetAlpha(0);
    // The canvas follows the camera; place it before reading a world position under it.
    if (Canvas* canvas = FindInParents<Canvas>())
        canvas->UpdateTransform();
    m_originPos = transform().position();
}

void GameOverTitle::StepUpdate() {
    if (m_fTimeCounter > kRiseSeconds)
        return;
    m_fTimeCounter += Time::deltaTime;
    // 0.5 is 1 / kRiseSeconds, so the two change together: at 1 s p is 0.5, half opaque and half a
    // unit up, and the clamp makes the last step land on 1.
    const float p = Math::Clamp01(m_fTimeCounter * 0.5f);
    SetAlpha(p);
    transform().SetPosition({m_originPos.x, m_originPos.y + p, m_originPos.z});
}

void GameOverTitle::SetAlpha(float fAlpha) {
    auto fade = [fAlpha](UiVisual* g) {
        if (!g)
            return;
        Color c = g->color();
        c.a = fAlpha;
        g->SetColor(c);
    };
    fade(m_img.get());
    fade(m_txtCaption.get());
}
