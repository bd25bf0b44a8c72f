#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class MainGame;
class Node;

// Guidance for a newcomer, each hint once per profile: over the field, a hand and "Tap to
// throw" from the start of the first match until the first throw; when the first soldier
// climbs into view, the match stops (as for the bonus choice) with that soldier ringed and
// "Stop them before they reach the King!" until a tap, which only closes it; then "Hit the
// gems!" for a few seconds the first time a gem is waiting. The other hints take no taps: a
// tap through them throws as always.
class FirstMatchGuide : public Behaviour {
    CK_BEHAVIOUR(FirstMatchGuide, Behaviour)

public:
    static constexpr const char* kThrowHint = "Throw";
    static constexpr const char* kGemHint = "Gem";
    static constexpr const char* kRuleHint = "Rule";
    static constexpr float kGemHintSeconds = 3.5f;

    // Template settings, wired by the scene.
    Ref<Node> throwHint;
    Ref<Node> hand;
    Ref<Node> gemHint;
    Ref<Node> ruleHint;  // takes the tap that closes it
    Ref<Node> ruleRing;  // placed over the soldier

protected:
    void Start() override;
    void Update() override;

private:
    // The rule: shown over the first soldier in view, closed by a tap after the frame it shows.
    void UpdateRule(MainGame& game);

    bool m_bThrowDue = false;
    bool m_bRuleDue = false;
    bool m_bRuleShowing = false;
    bool m_bRuleJustShown = false;
    bool m_bGemDue = false;
    float m_fGemShown = -1;  // seconds the gem hint has been up; -1 before it shows
    float m_fHandRestY = 0;
};
