#include "ui/GameOverTitle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

CK_METHODS(GameOverTitle)

void GameOverTitle::Start() {
    SetAlpha(0);
    // The canvas follows the camera; place it before reading a world position under it.
    if (Canvas* canvas = GetComponentInParent<Canvas>())
        canvas->UpdateTransform();
    m_originPos = transform().position();
}

void GameOverTitle::FixedUpdate() {
    if (m_fTimeCounter > kRiseSeconds)
        return;
    m_fTimeCounter += Time::deltaTime;
    const float p = Mathf::Clamp01(m_fTimeCounter * 0.5f);
    SetAlpha(p);
    transform().SetPosition({m_originPos.x, m_originPos.y + p, m_originPos.z});
}

void GameOverTitle::SetAlpha(float fAlpha) {
    auto fade = [fAlpha](Graphic* g) {
        if (!g)
            return;
        Color c = g->color();
        c.a = fAlpha;
        g->SetColor(c);
    };
    fade(m_img.get());
    fade(m_txtCaption.get());
}
