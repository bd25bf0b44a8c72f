#include "core/Fade.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

CK_METHODS(Fade, CK_METHOD(Fade, Show), CK_METHOD(Fade, Hide))

void Fade::Show() {
    if (m_iStep == FadingIn || m_iStep == Shown)
        return;
    m_fTimeCounter = 0;
    m_iStep = FadingIn;
    m_fTargetAlpha = 1;
    gameObject().SetActive(true);
}

void Fade::Hide() {
    m_fTimeCounter = 0;
    m_iStep = FadingOut;
    const SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    m_fTargetAlpha = sprite ? sprite->color().a : 0.f;
}

void Fade::Update() {
    if (m_iStep == FadingIn) {
        m_fTimeCounter += Time::deltaTime;
        SetAlpha(m_fTargetAlpha * Mathf::Clamp01(m_fTimeCounter / fadeInTime));
        if (m_fTimeCounter >= fadeInTime)
            m_iStep = Shown;
    } else if (m_iStep == FadingOut) {
        m_fTimeCounter += Time::deltaTime;
        SetAlpha(m_fTargetAlpha * (1 - Mathf::Clamp01(m_fTimeCounter / fadeOutTime)));
        if (m_fTimeCounter >= fadeOutTime) {
            m_iStep = Hidden;
            gameObject().SetActive(false);
        }
    }
}

void Fade::SetAlpha(float fAlpha) {
    if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>()) {
        Color c = sprite->color();
        c.a = fAlpha;
        sprite->SetColor(c);
    }
}
