#include "core/King.h"

#include <algorithm>

#include "core/SFXPlayer.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/GameUIManager.h"

CK_METHODS(King, CK_METHOD(King, ReadyToFall), CK_METHOD(King, ShowGameOver))

namespace {
constexpr int kStuckReports = 100;
constexpr float kRestGameOverDelay = 1;
constexpr float kGraveHalfRange = 2.5f;
}  // namespace

void King::ReadyToFall() {
    m_bReadyToFall = true;
    m_fTimeCounter = 0;
}

void King::FixedUpdate() {
    if (m_bReadyToFall) {
        const float dt = Time::fixedDeltaTime;
        m_fTimeCounter += dt;
        if (m_fTimeCounter <= kFallDelay) {
            if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>()) {
                Color c = sprite->color();
                c.a = std::max(c.a - dt, 0.f);
                sprite->SetColor(c);
            }
        } else {
            StartFall();
        }
    } else if (m_bInFalling) {
        const Rigidbody2D* body = GetComponent<Rigidbody2D>();
        if (body && body->IsSleeping()) {
            Invoke("ShowGameOver", kRestGameOverDelay);
            m_bInFalling = false;
        }
    }
}

void King::StartFall() {
    m_iCheckShowGameOverUi = 1;
    m_bReadyToFall = false;
    m_bInFalling = true;
    m_fTimeCounter = 0;
    if (PolygonCollider2D* collider = GetComponent<PolygonCollider2D>())
        collider->SetEnabled(true);
    if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>()) {
        Color c = sprite->color();
        c.a = 1;
        sprite->SetColor(c);
        sprite->sortingOrder = 3;  // in front of the tower
    }
    if (Rigidbody2D* body = GetComponent<Rigidbody2D>()) {
        body->SetBodyType(RigidbodyType2D::Dynamic);
        body->AddForce({0, 1}, ForceMode2D::Impulse);
        body->SetAngularVelocity(90);
    }
    if (GameUIManager* ui = GameUIManager::Instance())
        ui->ShowGameOverUITitle(false);
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("morvekfall");
}

void King::OnCollisionStay2D(const Collision2D&) {
    if (++m_iCollisionStayCount == kStuckReports) {
        Debug::Log("King m_iCollisionStayCount = 100.");
        ShowGameOver();
    }
}

void King::OnCollisionExit2D(const Collision2D&) {
    m_iCollisionStayCount = 0;
}

void King::ShowGameOver() {
    if (m_iCheckShowGameOverUi == 2)
        return;
    if (GameUIManager* ui = GameUIManager::Instance())
        ui->ShowGameOverUI();
    m_iCheckShowGameOverUi = 2;
}

void King::TurnToGrave(float fY) {
    if (GameObject* grave = m_grave.get()) {
        grave->SetActive(true);
        const float x = Mathf::Clamp(transform().position().x, -kGraveHalfRange, kGraveHalfRange);
        grave->transform.SetPosition({x, fY, 0});
    }
    ShowGameOver();
}
