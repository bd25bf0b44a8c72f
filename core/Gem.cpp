/*
 * Runs a gem through fade-in, idle and flight. The Life sequence sets each state and waits;
 * StepUpdate moves alpha, angle and position, and sets the state to None when a timed phase is
 * done, which releases the wait. Touches come from OnAreaEnter or, with the magnet skill, from the
 * search in Update, and both end in HitTest. Experience is added when the flight ends, not at the
 * touch.
 */
#include "core/Gem.h"

#include <vector>

#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "kinds/BonusType.h"
#include "kinds/Tags.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteView.h"

CK_METHODS(Gem)

namespace {
constexpr float kFadeInSeconds = 1;
constexpr float kTurnSeconds = 10;
// StepUpdate's factor 2 on the time makes the curve end at this 0.5 s, so the two must change
// together.
constexpr float kFlightSeconds = 0.5f;
constexpr float kFlightFade = 0.7f;
constexpr float kControlOffset = 0.5f;
constexpr int kMagnet = static_cast<int>(BonusType::Skill_Magnet);

// The magnet reaches further with each time it was picked (at most three).
float MagnetRadius(int iPicks) {
    switch (iPicks) {
        case 1:
            return 0.7f;
        case 2:
            return 1.0f;
        case 3:
            return 1.3f;
        default:
            return 0;
    }
}
}  // namespace

void Gem::Start() {
    RunSequence(Life());
}

Sequence Gem::Life() {
    co_await FadeInProc();
    co_await IdleProc();
    co_await FlightProc();
}

Sequence Gem::FadeInProc() {
    m_fTimeCounter = 0;
    m_gemState = GemState::FadeIn;
    co_await WaitWhile([this] { return m_gemState == GemState::FadeIn; });
    co_await NextFrame();
}

Sequence Gem::IdleProc() {
    m_gemState = GemState::Idle;
    m_bCanHit = true;
    m_fTimeCounter = 0;
    // A touch during the fade-in is kept in m_bHit, so this wait then ends without any idling.
    co_await WaitWhile([this] { return m_gemState == GemState::Idle && !m_bHit; });
    co_await NextFrame();
}

Sequence Gem::FlightProc() {
    // The start is stored before the state changes, since StepUpdate's Bezier reads it from then
    // on.
    m_vec3Pos = transform().position();
    m_bCanHit = false;
    m_gemState = GemState::FadeOut;
    m_fTimeCounter = 0;
    co_await WaitWhile([this] { return m_gemState == GemState::FadeOut; });
    if (MainGame* game = MainGame::Instance())
        game->AddExp(exp);
    if (prefabBurst)
        Spawn(prefabBurst, kKingPlace);
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("gemcollect");
    if (Node* root = objGem.get())
        Destroy(root);
    co_await NextFrame();
}

void Gem::StepUpdate() {
    const float dt = Time::stepSeconds;
    switch (m_gemState) {
        case GemState::FadeIn:
            m_fTimeCounter += dt;
            SetAlpha(Math::Clamp01(m_fTimeCounter));
            if (m_fTimeCounter >= kFadeInSeconds)
                m_gemState = GemState::None;
            break;
        case GemState::Idle: {
            m_fTimeCounter += dt;
            // The root's z runs from 0 to 360 in ten seconds, 180 at five. This node's own z is
            // zeroed after that turn, so that it stays upright.
            if (Node* root = objGem.get())
                root->transform.SetEulerAngles(
                    {0, 360, 360 * Math::Clamp01(m_fTimeCounter / kTurnSeconds)});
            if (m_fTimeCounter >= kTurnSeconds)
                m_fTimeCounter = 0;
            const Vec3 e = transform().eulerAngles();
            transform().SetEulerAngles({e.x, e.y, 0});
            break;
        }
        case GemState::FadeOut: {
            m_fTimeCounter += dt;
            // At 0.25 s u is 0.5: alpha is 1 - 0.7 * 0.5 = 0.65, and the place is a quarter start,
            // half control point and a quarter king's place.
            const float u = 2 * m_fTimeCounter;
            SetAlpha(1 - kFlightFade * Math::Clamp01(u));
            transform().SetPosition(Bezier(u));
            if (m_fTimeCounter >= kFlightSeconds)
                m_gemState = GemState::None;
            break;
        }
        case GemState::None:
            break;
    }
}

void Gem::Update() {
    if (m_gemState == GemState::FadeIn)
        return;
    const MainGame* game = MainGame::Instance();
    if (!game || game->playerConfig.GetSkillIndexByMagic(kMagnet) == -1)
        return;
    const float radius = MagnetRadius(game->playerConfig.GetSelectedBonusCount(kMagnet));
    const Vec3 p = transform().position();
    // Kept between frames so the search allocates nothing once it has grown.
    static std::vector<Collider*> s_found;
    Physics::CollidersInCircle({p.x, p.y}, radius, s_found);
    for (Collider* other : s_found)
        HitTest(*other);
}

void Gem::OnAreaEnter(Collider& other) {
    HitTest(other);
}

void Gem::HitTest(const Collider& other) {
    // Ground handles the king under the ball tag too, so the name check keeps him from collecting
    // gems. Clearing the state below ends the fade-in or idle wait.
    if (!m_bCanHit || (other.tag() != Tags::kBall && other.tag() != Tags::kSnowBall) ||
        other.name() == "King")
        return;
    m_bHit = true;
    m_gemState = GemState::None;
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("gem");
}

// Quadratic curve whose control point lies 0.5 right of and 0.5 above the start. The three weights
// add up to 1, so t = 0 gives the start and t = 1 the king's place.
Vec3 Gem::Bezier(float t) const {
    const Vec3 p0 = m_vec3Pos;
    const Vec3 p1{p0.x + kControlOffset, p0.y + kControlOffset, 0};
    const Vec3 p2 = kKingPlace;
    const float s = 1 - t;
    return p0 * (s * s) + p1 * (2 * t * s) + p2 * (t * t);
}

void Gem::SetAlpha(float fAlpha) {
    if (SpriteView* sprite = GetComponent<SpriteView>()) {
        Color c = sprite->color();
        c.a = fAlpha;
        sprite->SetColor(c);
    }
}
