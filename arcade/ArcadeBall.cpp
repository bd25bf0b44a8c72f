/*
 * Switches the ball between two drivers: a looping tween carries it sideways while its body is
 * unsimulated, until Fall pauses the tween and hands it to the physics.
 */
#include "arcade/ArcadeBall.h"

#include "core/SFXPlayer.h"
#include "platform/core/Node.h"
#include "platform/physics/Body.h"

CK_METHODS(ArcadeBall)

void ArcadeBall::Start() {
    Reset();
}

void ArcadeBall::Reset() {
    transform().SetPosition({kStartX, kSwingY, 0});
    if (Body* body = GetComponent<Body>())
        body->SetSimulated(false);
    // Kills the old tween first, so a repeated Reset leaves no second one moving x.
    m_swing.Kill();
    m_swing = Tween::MoveX(transform(), kEndX, kSwingSeconds)
                  .SetEase(Ease::InOutSine)
                  .SetLoops(-1, LoopMode::Yoyo);
    if (!node().active())
        node().SetActive(true);
}

void ArcadeBall::Fall() {
    m_swing.Pause();
    if (Body* body = GetComponent<Body>())
        body->SetSimulated(true);
}

void ArcadeBall::OnContactBegin(const Contact&) {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("hitstock");
}
