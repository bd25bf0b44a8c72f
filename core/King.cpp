/*
 * Takes the king from struck to results. ReadyToFall starts a clock; StepUpdate fades the sprite
 * and then calls StartFall, which makes the body dynamic. After that, three ways lead to
 * ShowGameOver: the body falling asleep, too many contact reports without a contact ending, or
 * TurnToGrave, called by Ground. m_iCheckShowGameOverUi lets only the first of them open the
 * results.
 */
#include "core/King.h"

#include <algorithm>

#include "core/Haptics.h"
#include "core/MatchScreens.h"
#include "core/SFXPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/SpriteView.h"

// CallLater finds ShowGameOver by its name, so it is registered here.
CK_METHODS(King, CK_METHOD(King, ShowGameOver))

namespace {
constexpr int kStuckReports = 100;
constexpr float kRestGameOverDelay = 1;
constexpr float kGraveHalfRange = 2.5f;
}  // namespace

void King::ReadyToFall() {
    Haptics::Pulse(Haptics::kKingStruckMs);
    m_bReadyToFall = true;
    m_fTimeCounter = 0;
}

void King::StepUpdate() {
    if (m_bReadyToFall) {
        const float dt = Time::stepSeconds;
        m_fTimeCounter += dt;
        if (m_fTimeCounter <= kFallDelay) {
            if (SpriteView* sprite = GetComponent<SpriteView>()) {
                Color c = sprite->color();
                // From alpha 1 the sprite is invisible after 1 s, and stays so for the other 1.5 s
                // of kFallDelay.
                c.a = std::max(c.a - dt, 0.f);
                sprite->SetColor(c);
            }
        } else {
            StartFall();
        }
    } else if (m_bInFalling) {
        const Body* body = GetComponent<Body>();
        if (body && body->IsAsleep()) {
            CallLater("ShowGameOver", kRestGameOverDelay);
            // Clearing the flag stops the next step from scheduling the results again.
            m_bInFalling = false;
        }
    }
}

void King::StartFall() {
    m_iCheckShowGameOverUi = 1;
    m_bReadyToFall = false;
    m_bInFalling = true;
    m_fTimeCounter = 0;
    if (PolygonCollider* collider = GetComponent<PolygonCollider>())
        collider->SetEnabled(true);
    if (SpriteView* sprite = GetComponent<SpriteView>()) {
        Color c = sprite->color();
        // Undoes the fade-out, so that the fall itself is seen.
        c.a = 1;
        sprite->SetColor(c);
        sprite->sortingOrder = 3;  // in front of the tower
    }
    if (Body* body = GetComponent<Body>()) {
        body->SetBodyType(BodyType::Dynamic);
        body->ApplyImpulse({0, 1});
        body->SetAngularVelocity(90);
    }
    if (MatchScreens* screens = MatchScreens::Current())
        screens->ShowGameOverUITitle(false);
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("morvekfall");
}

void King::OnContactStay(const Contact&) {
    // Equality rather than >= makes this fire once per count, at the hundredth report;
    // OnContactEnd starts the count over.
    if (++m_iCollisionStayCount == kStuckReports) {
        Log::Line("King m_iCollisionStayCount = 100.");
        ShowGameOver();
    }
}

void King::OnContactEnd(const Contact&) {
    m_iCollisionStayCount = 0;
}

void King::ShowGameOver() {
    if (m_iCheckShowGameOverUi == 2)
        return;
    if (MatchScreens* screens = MatchScreens::Current())
        screens->ShowGameOverUI();
    m_iCheckShowGameOverUi = 2;
}

void King::TurnToGrave(float fY) {
    if (Node* grave = m_grave.get()) {
        grave->SetActive(true);
        // A king landing at x = 3.1 gets his grave at 2.5.
        const float x = Math::Clamp(transform().position().x, -kGraveHalfRange, kGraveHalfRange);
        grave->transform.SetPosition({x, fY, 0});
    }
    ShowGameOver();
}
