#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/motion/AnimatorController.h"

class Node;

// Runs an AnimatorController on its object: the current state's clip poses the object (or
// the children its tracks name) and calls the clip's events by operation name on the
// object's behaviours. Advanced once per frame on scaled time, after the tweens, by the
// AnimatorSystem; the clip's clock runs at speed × the state's speed.
//
// An event at time t fires once per pass of the clip, in the step in which the clip's time
// reaches t from below (an event at the clip's end in the step that completes the pass), so
// its timing does not depend on the step size or the speed: several events in one long step
// fire in order, and a looping clip fires them again on every pass. At speed 0 the animator
// stands still: no time, no events, no transitions. It keeps its state while disabled.
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    const char* TypeName() const override { return "Animator"; }

    // Starts the controller's default state; the pose is first applied on the next step.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_controller.get(); }

    // Playback speed: 1 normal; the game uses 0.3 for slowed, 0.01 for frozen, 0 stopped.
    float speed = 1;

    // Parameters. An unknown name or a value of the wrong type logs an error and changes
    // nothing (reads answer 0).
    void SetBool(std::string_view sName, bool bValue);
    void SetInteger(std::string_view sName, int iValue);
    void SetFloat(std::string_view sName, float fValue);
    void SetTrigger(std::string_view sName);
    void ResetTrigger(std::string_view sName);
    bool GetBool(std::string_view sName) const;
    int GetInteger(std::string_view sName) const;
    float GetFloat(std::string_view sName) const;

    // Restarts the named state now, from its clip's start, and shows its first pose. An
    // unknown name logs an error and keeps the current state.
    void Play(std::string_view sState);
    // Empty when there is no controller.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view sState) const;
    // Passes completed plus the part of the current one (a clip that does not loop stays
    // at 1 once it has ended).
    float GetCurrentStateNormalizedTime() const;

    // One step of fSeconds of the animator's clock before speed (the system passes the
    // scaled frame time).
    void Advance(float fSeconds);

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;

private:
    using Condition = AnimatorController::Condition;
    using ParameterType = AnimatorController::ParameterType;

    int Parameter(std::string_view sName, ParameterType type, const char* sVerb) const;
    void Enter(int iState);
    // Takes the first transition that holds; bAtClipEnd also allows those waiting for it.
    bool TakeTransition(bool bAtClipEnd);
    bool Holds(const Condition& c) const;
    // Fires the events of the current clip in [fFrom, fTo), or [fFrom, fTo] at a pass's end;
    // false when an event changed the state or switched the animator off.
    bool FireEvents(const AnimationClip& clip, double fFrom, double fTo, bool bIncludeEnd);
    void ApplyPose();
    const std::vector<Ref<Node>>& Bindings(int iState);

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<float> m_values;  // parameter values, by the controller's index
    int m_iState = -1;
    double m_time = 0;        // within the current pass
    int m_iPasses = 0;        // completed passes of a looping clip
    bool m_bEnded = false;    // a clip that does not loop has reached its end
    unsigned m_uEntries = 0;  // counts state entries, so an event's Play is noticed
    // Per state: the object each track of its clip poses, found on first use.
    std::vector<std::vector<Ref<Node>>> m_bindings;
    std::vector<bool> m_bound;
};
