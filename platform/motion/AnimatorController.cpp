/*
 * Builds the state graph and answers lookups on it. Names are resolved to indices as each piece is
 * added, so states must exist before transitions name them, and parameters before conditions do.
 * An unknown name is logged and kept as -1, which the animator refuses when it runs, so a mistake
 * disables one transition and leaves the rest working. The lookup lists point into the deque,
 * whose elements stay put as more are appended.
 */
#include "platform/motion/AnimatorController.h"

#include "platform/core/Log.h"

using Transition = AnimatorController::Transition;

Transition& Transition::Add(std::string_view sParameter, ConditionMode mode, float fThreshold) {
    int i = m_owner.FindParameter(sParameter);
    if (i < 0)
        Log::Error("Animator controller " + m_owner.name() + ": a transition names '" +
                   std::string(sParameter) + "', which is not a parameter");
    // Kept even with index -1: dropping the condition would make the transition easier to take,
    // while keeping it means the transition is never taken.
    m_conditions.push_back({i, mode, fThreshold});
    return *this;
}

Transition& Transition::If(std::string_view sParameter) {
    return Add(sParameter, ConditionMode::If, 0);
}
Transition& Transition::IfNot(std::string_view sParameter) {
    return Add(sParameter, ConditionMode::IfNot, 0);
}
Transition& Transition::Equals(std::string_view sParameter, int iValue) {
    return Add(sParameter, ConditionMode::Equals, static_cast<float>(iValue));
}
Transition& Transition::NotEqual(std::string_view sParameter, int iValue) {
    return Add(sParameter, ConditionMode::NotEqual, static_cast<float>(iValue));
}
Transition& Transition::Greater(std::string_view sParameter, float fValue) {
    return Add(sParameter, ConditionMode::Greater, fValue);
}
Transition& Transition::Less(std::string_view sParameter, float fValue) {
    return Add(sParameter, ConditionMode::Less, fValue);
}
// Adds to the other conditions and does not replace them: all must hold at that moment. A looping
// clip gives a new chance at each pass's end.
Transition& Transition::OnClipEnd() {
    m_bOnClipEnd = true;
    return *this;
}

AnimatorController::AnimatorController(std::string sName) : m_sName(std::move(sName)) {}

AnimatorController& AnimatorController::AddParameter(const std::string& sName, ParameterType type,
                                                     float fDefault) {
    // The first declaration wins; the type and default given here are dropped.
    if (FindParameter(sName) >= 0) {
        Log::Error("Animator controller " + m_sName + ": parameter " + sName + " declared twice");
        return *this;
    }
    m_parameters.push_back({sName, type, fDefault});
    return *this;
}

int AnimatorController::AddState(const std::string& sName,
                                 std::shared_ptr<const AnimationClip> clip, float fSpeed) {
    if (int i = FindState(sName); i >= 0) {
        Log::Error("Animator controller " + m_sName + ": state " + sName + " declared twice");
        // The existing state keeps its own clip and speed, and the caller gets an index that can
        // be used.
        return i;
    }
    m_states.push_back({sName, std::move(clip), fSpeed});
    if (m_iDefault < 0)
        m_iDefault = 0;
    return static_cast<int>(m_states.size()) - 1;
}

Transition& AnimatorController::AddTransition(std::string_view sFrom, std::string_view sTo) {
    m_transitions.push_back(Transition(*this, StateOrLog(sFrom), StateOrLog(sTo)));
    Transition& t = m_transitions.back();
    // A transition from a state that does not exist must never be taken as "any state".
    if (t.m_iFrom < 0) {
        t.m_iTo = -1;
        // Returned so that calls chained on the answer still work; it is entered in no lookup
        // list.
        return t;
    }
    const auto iFrom = static_cast<size_t>(t.m_iFrom);
    // Grown only as far as needed: with five states and a single transition from state 3, the
    // table has four entries, and transitionsFrom(4) answers the empty list.
    if (m_fromState.size() <= iFrom)
        m_fromState.resize(iFrom + 1);
    m_fromState[iFrom].push_back(&t);
    return t;
}

Transition& AnimatorController::AddAnyStateTransition(std::string_view sTo) {
    m_transitions.push_back(Transition(*this, -1, StateOrLog(sTo)));
    // Listed even if the target is unknown; the animator skips it because its target index is -1.
    m_fromAny.push_back(&m_transitions.back());
    return m_transitions.back();
}

const std::vector<const AnimatorController::Transition*>& AnimatorController::transitionsFrom(
    int iState) const {
    static const std::vector<const Transition*> none;
    return iState >= 0 && static_cast<size_t>(iState) < m_fromState.size()
               ? m_fromState[static_cast<size_t>(iState)]
               : none;
}

void AnimatorController::SetDefaultState(std::string_view sName) {
    // An unknown name leaves the earlier default in place. Animators read the default in
    // SetController, so those already running are not moved.
    if (int i = StateOrLog(sName); i >= 0)
        m_iDefault = i;
}

int AnimatorController::FindState(std::string_view sName) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].sName == sName)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view sName) const {
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].sName == sName)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::StateOrLog(std::string_view sName) const {
    int i = FindState(sName);
    if (i < 0)
        Log::Error("Animator controller " + m_sName + ": no state " + std::string(sName));
    return i;
}
