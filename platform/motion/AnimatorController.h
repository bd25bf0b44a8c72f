#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/motion/AnimationClip.h"

// The state machine an Animator runs, built in code and shared by every animator of a
// template: parameters with their defaults, states (a clip and a speed each), transitions
// between them and a default state (the first added unless set).
//
// Transitions are looked at once per animator step, those from any state first, then those of
// the current state, each list in the order added; the first whose conditions all hold is
// taken. One that waits for the clip's end is taken only when a pass of the clip completes
// (a clip that does not loop stays on its last pose until then). A trigger is used up by the
// transition it fires. A transition from any state never re-enters the state it leads to.
class AnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string sName;
        ParameterType type;
        float fDefault;
    };
    struct State {
        std::string sName;
        std::shared_ptr<const AnimationClip> clip;  // null: an empty state of no length
        float fSpeed = 1;
    };
    struct Condition {
        int iParameter;  // -1: names no parameter, never holds
        ConditionMode mode;
        float fThreshold;
    };

    class Transition {
    public:
        // A bool that is true or a trigger that is set.
        Transition& If(std::string_view sParameter);
        Transition& IfNot(std::string_view sParameter);
        Transition& Equals(std::string_view sParameter, int iValue);
        Transition& NotEqual(std::string_view sParameter, int iValue);
        Transition& Greater(std::string_view sParameter, float fValue);
        Transition& Less(std::string_view sParameter, float fValue);
        // Waits until a pass of the source state's clip has completed.
        Transition& OnClipEnd();

        int from() const { return m_iFrom; }
        int to() const { return m_iTo; }
        bool onClipEnd() const { return m_bOnClipEnd; }
        const std::vector<Condition>& conditions() const { return m_conditions; }

    private:
        friend class AnimatorController;
        Transition(const AnimatorController& owner, int iFrom, int iTo)
            : m_owner(owner), m_iFrom(iFrom), m_iTo(iTo) {}
        Transition& Add(std::string_view sParameter, ConditionMode mode, float fThreshold);

        const AnimatorController& m_owner;
        int m_iFrom;  // -1: any state
        int m_iTo;
        bool m_bOnClipEnd = false;
        std::vector<Condition> m_conditions;
    };

    explicit AnimatorController(std::string sName = "Animator");
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& name() const { return m_sName; }

    AnimatorController& AddParameter(const std::string& sName, ParameterType type,
                                     float fDefault = 0);
    // Answers the state's index; a clip may be shared by several states.
    int AddState(const std::string& sName, std::shared_ptr<const AnimationClip> clip,
                 float fSpeed = 1);
    // Conditions are added on the answer; parameters must be declared before them.
    Transition& AddTransition(std::string_view sFrom, std::string_view sTo);
    Transition& AddAnyStateTransition(std::string_view sTo);
    void SetDefaultState(std::string_view sName);

    int FindState(std::string_view sName) const;
    int FindParameter(std::string_view sName) const;
    int defaultState() const { return m_iDefault; }
    const std::vector<Parameter>& parameters() const { return m_parameters; }
    const std::vector<State>& states() const { return m_states; }
    // The transitions from any state, and those from state iState, each in the order added.
    const std::vector<const Transition*>& anyStateTransitions() const { return m_fromAny; }
    const std::vector<const Transition*>& transitionsFrom(int iState) const;

private:
    int StateOrLog(std::string_view sName) const;

    std::string m_sName;
    std::vector<Parameter> m_parameters;
    std::vector<State> m_states;
    std::deque<Transition> m_transitions;  // stable addresses for the builder calls
    // The same, by where they lead from: an animator looks only at those that concern it.
    std::vector<const Transition*> m_fromAny;
    std::vector<std::vector<const Transition*>> m_fromState;
    int m_iDefault = -1;
};
