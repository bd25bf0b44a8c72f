/*
 * Show and Hide only set a step, a target alpha and a zeroed clock; Update then moves the sprite's
 * alpha along a straight ramp. The node is switched on at the start of a show and off at the end
 * of a hide, so it stays active through the whole fade-out.
 */
#include "core/Fade.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteView.h"

CK_METHODS(Fade)

void Fade::Show() {
    if (m_iStep == FadingIn || m_iStep == Shown)
        return;
    m_fTimeCounter = 0;
    m_iStep = FadingIn;
    m_fTargetAlpha = 1;
    node().SetActive(true);
}

void Fade::Hide() {
    m_fTimeCounter = 0;
    m_iStep = FadingOut;
    // Starting from the present alpha avoids a jump: hidden at 0.6, it stands at 0.3 halfway
    // through fadeOutTime.
    const SpriteView* sprite = GetComponent<SpriteView>();
    m_fTargetAlpha = sprite ? sprite->color().a : 0.f;
}

void Fade::Update() {
    if (m_iStep == FadingIn) {
        m_fTimeCounter += Time::deltaTime;
        SetAlpha(m_fTargetAlpha * Math::Clamp01(m_fTimeCounter / fadeInTime));
        if (m_fTimeCounter >= fadeInTime)
            m_iStep = Shown;
    } else if (m_iStep == FadingOut) {
        m_fTimeCounter += Time::deltaTime;
        SetAlpha(m_fTargetAlpha * (1 - Math::Clamp01(m_fTimeCounter / fadeOutTime)));
        if (m_fTimeCounter >= fadeOutTime) {
            m_iStep = Hidden;
            node().SetActive(false);
        }
    }
}

void Fade::SetAlpha(float fAlpha) {
    if (SpriteView* sprite = GetComponent<SpriteView>()) {
        Color c = sprite->color();
        c.a = fAlpha;
        sprite->SetColor(c);
    }
}
