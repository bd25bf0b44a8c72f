#include "arcade/ArcadeBall.h"

#include "core/SFXPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

CK_METHODS(ArcadeBall, CK_METHOD(ArcadeBall, Reset), CK_METHOD(ArcadeBall, Fall))

void ArcadeBall::Start() {
    Reset();
}

void ArcadeBall::Reset() {
    transform().SetPosition({kStartX, kSwingY, 0});
    if (Rigidbody2D* body = GetComponent<Rigidbody2D>())
        body->SetSimulated(false);
    m_swing.Kill();
    m_swing = DOMoveX(transform(), kEndX, kSwingSeconds)
                  .SetEase(Ease::InOutSine)
                  .SetLoops(-1, LoopType::Yoyo);
    if (!gameObject().activeSelf())
        gameObject().SetActive(true);
}

void ArcadeBall::Fall() {
    m_swing.Pause();
    if (Rigidbody2D* body = GetComponent<Rigidbody2D>())
        body->SetSimulated(true);
}

void ArcadeBall::OnCollisionEnter2D(const Collision2D&) {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("hitstock");
}
