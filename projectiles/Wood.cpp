/*
 * FadeOut frees the throw gate and sets a flag; Update does nothing until then, afterwards running
 * the timed fade and removal.
 */
#include "projectiles/Wood.h"

#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteView.h"

CK_METHODS(Wood)

void Wood::FadeOut() {
    // Repeated calls must not release the gate or play the sound again.
    if (m_bFadeOut)
        return;
    m_bFadeOut = true;
    ReleaseThrowGate();
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("ground_destroy");
}

void Wood::Update() {
    if (!m_bFadeOut)
        return;
    m_fTimeCounter += Time::deltaTime;
    if (m_fTimeCounter >= 1 && m_fTimeCounter < 2) {
        if (SpriteView* sprite = GetComponent<SpriteView>()) {
            Color c = sprite->color();
            // Alpha falls linearly over the second second: at 1.25 it is 0.75.
            c.a = 2 - m_fTimeCounter;
            sprite->SetColor(c);
        }
    } else if (m_fTimeCounter > 2) {
        Destroy(&node());
    }
}

void Wood::OnDestroy() {
    if (!m_bFadeOut)
        ReleaseThrowGate();
}
