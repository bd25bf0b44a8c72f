/*
 * Adds a sideways leap to the climbing cycle. Rest counts strokes and sets the animator's flag,
 * the clip then calls Leap to fix start and end points, and StepUpdate slides the root between
 * them.
 */
#include "enemies/SoldierLeap.h"

#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/motion/Animator.h"

CK_METHODS(SoldierLeap, CK_METHOD(SoldierLeap, Leap))

namespace {
constexpr int kRestsBeforeLeap = 4;
// The leaps stay within the lanes, x from -2 to 2.
constexpr float kLaneEdge = 2;
}  // namespace

void SoldierLeap::Rest() {
    Soldier::Rest();
    m_iClimbCount += 1;
    Animator* animator = BodyAnimator();
    // From the fourth rest on, each rest has a one in three chance; a flag still set means a leap
    // is already pending.
    if (animator && !animator->GetBool("Leap") && m_iClimbCount >= kRestsBeforeLeap &&
        Random::Range(0, 3) == 1)
        animator->SetBool("Leap", true);
}

void SoldierLeap::Leap() {
    if (soldierAction == SoldierAction::Fall || soldierAction == SoldierAction::Stop)
        return;
    timeCounter = 0;
    soldierAction = SoldierAction::Leap;
    m_iClimbCount = 0;
    posBegin = Root().position();
    const float x = transform().position().x;
    // At x 1.5 a step right would reach 2.5, so it goes left; at x 0 both sides fit and the draw
    // is even.
    if (x - m_fLeapDistance < -kLaneEdge)
        m_iLeapDirection = 1;
    else if (x + m_fLeapDistance > kLaneEdge)
        m_iLeapDirection = -1;
    else
        m_iLeapDirection = Random::Range(0, 30) > 14 ? 1 : -1;
    FaceTowards(static_cast<float>(m_iLeapDirection));
    posDestination = {posBegin.x + m_iLeapDirection * m_fLeapDistance, posBegin.y, 0};
    if (Animator* animator = BodyAnimator())
        animator->SetBool("Leap", false);
}

void SoldierLeap::StepUpdate() {
    Soldier::StepUpdate();
    if (soldierAction != SoldierAction::Leap)
        return;
    timeCounter += Time::stepSeconds;
    // The factor 2 makes the leap last half a second; the clamp then holds the end point.
    const float t = Math::Clamp01(2 * timeCounter);
    Root().SetPosition(posBegin + (posDestination - posBegin) * t);
}
