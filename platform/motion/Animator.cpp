/*
 * Drives one object through a controller's states. Advance scales the frame time by both speeds,
 * spends it on the current clip pass by pass, fires events, tries transitions and then poses the
 * targets. States are entered through Enter, which resets the clock and raises m_uEntries;
 * FireEvents compares that counter to notice that an event restarted or replaced what was playing.
 * Parameters are floats in m_values, indexed like the controller's list, written by the setters
 * and tested by Holds. SetController comes first, as it sizes the tables the other methods index.
 */
#include "platform/motion/Animator.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/motion/AnimatorSystem.h"

namespace {
// Bounds the passes and transitions of one step, so states of no length that lead to each
// other cannot hang the frame.
constexpr int kMaxPassesPerStep = 1000;

const char* TypeWord(AnimatorController::ParameterType t) {
    switch (t) {
        case AnimatorController::ParameterType::Float:
            return "a float";
        case AnimatorController::ParameterType::Int:
            return "an int";
        case AnimatorController::ParameterType::Bool:
            return "a bool";
        case AnimatorController::ParameterType::Trigger:
            return "a trigger";
    }
    return "a parameter";
}
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// The controller should be fully built by now: m_values, m_bindings and m_bound get one slot for
// each parameter or state it has at this moment, and later additions would have none.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    m_values.clear();
    m_bindings.clear();
    m_bound.clear();
    m_iState = -1;
    // Raised here as well as in Enter, so that a running FireEvents stops even when the new
    // controller is null or has no state to enter.
    ++m_uEntries;
    if (!m_controller)
        return;
    for (const auto& p : m_controller->parameters())
        m_values.push_back(p.fDefault);
    m_bindings.resize(m_controller->states().size());
    m_bound.assign(m_controller->states().size(), false);
    if (m_controller->defaultState() >= 0)
        Enter(m_controller->defaultState());
}

// ---- parameters --------------------------------------------------------------------------

int Animator::Parameter(std::string_view sName, ParameterType type, const char* sVerb) const {
    // Answers the index into m_values, or -1 after logging, so callers test for i >= 0 before they
    // index. Types must match exactly: SetFloat on an int parameter is refused, not converted.
    auto fail = [&](const std::string& sWhy) {
        Log::Error("Animator on '" + node().name + "': " + sWhy);
        return -1;
    };
    if (!m_controller)
        return fail(std::string("no controller to ") + sVerb + " " + std::string(sName));
    int i = m_controller->FindParameter(sName);
    if (i < 0)
        return fail("no parameter " + std::string(sName));
    if (m_controller->parameters()[i].type != type)
        return fail("parameter " + std::string(sName) + " is not " + TypeWord(type));
    return i;
}

void Animator::SetBool(std::string_view sName, bool bValue) {
    if (int i = Parameter(sName, ParameterType::Bool, "set"); i >= 0)
        m_values[i] = bValue ? 1.f : 0.f;
}
void Animator::SetInteger(std::string_view sName, int iValue) {
    // Stored as a float, so whole numbers are exact up to 16,777,216. The value given to Equals is
    // converted the same way and still matches.
    if (int i = Parameter(sName, ParameterType::Int, "set"); i >= 0)
        m_values[i] = static_cast<float>(iValue);
}
void Animator::SetFloat(std::string_view sName, float fValue) {
    if (int i = Parameter(sName, ParameterType::Float, "set"); i >= 0)
        m_values[i] = fValue;
}
void Animator::SetTrigger(std::string_view sName) {
    if (int i = Parameter(sName, ParameterType::Trigger, "set"); i >= 0)
        m_values[i] = 1.f;
}
void Animator::ResetTrigger(std::string_view sName) {
    if (int i = Parameter(sName, ParameterType::Trigger, "reset"); i >= 0)
        m_values[i] = 0.f;
}
bool Animator::GetBool(std::string_view sName) const {
    int i = Parameter(sName, ParameterType::Bool, "read");
    return i >= 0 && m_values[i] != 0.f;
}
int Animator::GetInteger(std::string_view sName) const {
    int i = Parameter(sName, ParameterType::Int, "read");
    return i >= 0 ? static_cast<int>(m_values[i]) : 0;
}
float Animator::GetFloat(std::string_view sName) const {
    int i = Parameter(sName, ParameterType::Float, "read");
    return i >= 0 ? m_values[i] : 0.f;
}

// ---- states ------------------------------------------------------------------------------

void Animator::Play(std::string_view sState) {
    int i = m_controller ? m_controller->FindState(sState) : -1;
    if (i < 0) {
        Log::Error("Animator on '" + node().name + "': no state " + std::string(sState) +
                   " to play");
        return;
    }
    Enter(i);
    // Enter changes only the bookkeeping, so without this the old pose would stay until the next
    // step. Events at time 0 do not fire here but in the next Advance that moves time.
    ApplyPose();
}

const std::string& Animator::GetCurrentStateName() const {
    static const std::string none;
    return m_iState >= 0 ? m_controller->states()[m_iState].sName : none;
}

bool Animator::IsInState(std::string_view sState) const {
    return m_iState >= 0 && m_controller->states()[m_iState].sName == sState;
}

float Animator::GetCurrentStateNormalizedTime() const {
    if (m_iState < 0)
        return 0;
    const auto& clip = m_controller->states()[m_iState].clip;
    const double dur = clip ? clip->duration() : 0;
    // With a duration of 0.5, two passes done and 0.25 on the clock, the answer is 2 + 0.5 = 2.5.
    // A state of no length cannot be divided by, so it gives 0 until it has ended and 1 after.
    const double part = dur > 0 ? m_time / dur : (m_bEnded ? 1 : 0);
    return static_cast<float>(m_iPasses + part);
}

void Animator::Enter(int iState) {
    m_iState = iState;
    m_time = 0;
    m_iPasses = 0;
    m_bEnded = false;
    ++m_uEntries;
}

bool Animator::Holds(const Condition& c) const {
    // Refused before the index is used. TakeTransition relies on this when it looks up the
    // parameter types of conditions that held.
    if (c.iParameter < 0)
        return false;
    const float v = m_values[c.iParameter];
    switch (c.mode) {
        case AnimatorController::ConditionMode::If:
            return v != 0.f;
        case AnimatorController::ConditionMode::IfNot:
            return v == 0.f;
        case AnimatorController::ConditionMode::Greater:
            return v > c.fThreshold;
        case AnimatorController::ConditionMode::Less:
            return v < c.fThreshold;
        case AnimatorController::ConditionMode::Equals:
            return v == c.fThreshold;
        case AnimatorController::ConditionMode::NotEqual:
            return v != c.fThreshold;
    }
    return false;
}

bool Animator::TakeTransition(bool bAtClipEnd) {
    const auto& params = m_controller->parameters();
    auto take = [&](const AnimatorController::Transition& t) {
        if (t.to() < 0 || (t.onClipEnd() && !bAtClipEnd))
            return false;
        for (const Condition& c : t.conditions())
            if (!Holds(c))
                return false;
        // Triggers are cleared only once every condition has held, so a transition that fails on
        // its second condition leaves the trigger set for another.
        for (const Condition& c : t.conditions())
            if (params[c.iParameter].type == ParameterType::Trigger)
                m_values[c.iParameter] = 0.f;
        Enter(t.to());
        return true;
    };
    // Only this list skips the current state; a state's own transition to itself is allowed and
    // restarts it.
    for (const AnimatorController::Transition* t : m_controller->anyStateTransitions())
        if (t->to() != m_iState && take(*t))
            return true;
    for (const AnimatorController::Transition* t : m_controller->transitionsFrom(m_iState))
        if (take(*t))
            return true;
    return false;
}

// ---- stepping ----------------------------------------------------------------------------

bool Animator::FireEvents(const AnimationClip& clip, double fFrom, double fTo, bool bIncludeEnd) {
    const unsigned entries = m_uEntries;
    for (const auto& e : clip.events()) {
        const double t = e.fTime;
        if (t < fFrom)
            continue;
        // Events are in time order, so the first one past the range ends the search. In a step
        // from 0.2 to 0.5, an event at 0.5 waits for the next step, which includes its start; at a
        // pass's end no such step follows, so it fires now.
        if (t > fTo || (t == fTo && !bIncludeEnd))
            break;
        node().Call(e.sOperation);
        if (m_uEntries != entries || !IsRunning())
            return false;
    }
    return true;
}

void Animator::Advance(float fSeconds) {
    if (m_iState < 0)
        return;
    double left = static_cast<double>(fSeconds) * speed * m_controller->states()[m_iState].fSpeed;
    // Written as a negation so that NaN is turned away along with zero and negative time.
    if (!(left > 0))
        return;
    // Keeps the controller (and its clips) alive should an event replace it.
    const std::shared_ptr<const AnimatorController> controller = m_controller;
    // Transitions are tried here once, then again only when a pass completes. An ended state
    // passes true, so one waiting for the clip's end can still go once its other conditions hold.
    TakeTransition(m_bEnded);
    for (int guard = 0; left > 0 && !m_bEnded; ++guard) {
        if (guard == kMaxPassesPerStep) {
            Log::Error("Animator on '" + node().name +
                       "': states keep changing without time passing in " + GetCurrentStateName());
            break;
        }
        // Each round handles one pass or state. If a looping clip of 0.5 s stands at 0.4 with 0.3
        // left, events from 0.4 to 0.5 fire, left becomes 0.2, the clock returns to 0 and a second
        // round runs to 0.2.
        const AnimatorController::State& state = controller->states()[m_iState];
        const double dur = state.clip ? state.clip->duration() : 0;
        const double from = m_time;
        // A state without a clip has length 0, so its pass ends at once, uses no time and lets its
        // transitions be tried in the same step.
        const bool bPassEnds = m_time + left >= dur;
        const double to = bPassEnds ? dur : m_time + left;
        left = bPassEnds ? m_time + left - dur : 0;
        m_time = to;
        if (state.clip && !FireEvents(*state.clip, from, to, bPassEnds))
            return;  // the event's Play showed its pose already
        if (!bPassEnds)
            break;
        if (TakeTransition(true))
            continue;
        if (state.clip && state.clip->loop() && dur > 0) {
            ++m_iPasses;
            m_time = 0;
        } else {
            // The clock stays at the clip's end, so later steps keep writing the last pose until a
            // transition or Play leaves it.
            m_bEnded = true;
        }
    }
    ApplyPose();
}

const std::vector<Ref<Node>>& Animator::Bindings(int iState) {
    if (!m_bound[iState]) {
        // Marked before the lookup, so a missing child is logged once and not on every step. A
        // child added later is found only after SetController has cleared the table.
        m_bound[iState] = true;
        const auto& state = m_controller->states()[iState];
        if (state.clip)
            for (const auto& track : state.clip->tracks()) {
                Transform* t = track.sPath.empty() ? &transform() : transform().Find(track.sPath);
                if (!t)
                    Log::Error("Animator on '" + node().name + "': clip " + state.clip->name() +
                               " animates " + track.sPath + ", which is not among its children");
                // A missing target still takes a place, because ApplyPose uses the position in
                // this list as the track index.
                m_bindings[iState].push_back(t ? &t->node() : nullptr);
            }
    }
    return m_bindings[iState];
}

void Animator::ApplyPose() {
    const auto& clip = m_controller->states()[m_iState].clip;
    if (!clip)
        return;
    const auto& targets = Bindings(m_iState);
    const float t = static_cast<float>(m_time);
    for (size_t i = 0; i < targets.size(); ++i)
        if (Node* go = targets[i].get())
            clip->ApplyTrack(i, *go, t);
}

// ---- registration ------------------------------------------------------------------------

void Animator::OnActivate() {
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Register(this);
}

void Animator::OnDeactivate() {
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Unregister(this);
}

void Animator::OnRemove() {
    // If OnDeactivate has already unregistered this animator, this call finds no entry and changes
    // nothing.
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Unregister(this);
}
