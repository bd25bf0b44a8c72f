#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Node;

// Guidance for a newcomer, each hint once per profile: over the field, a hand and "Tap to
// throw" from the start of the first match until the first throw; then "Hit the gems!" for a
// few seconds the first time a gem is waiting. The hints take no taps: a tap through them
// throws as always.
class FirstMatchGuide : public Behaviour {
    CK_BEHAVIOUR(FirstMatchGuide, Behaviour)

public:
    static constexpr const char* kThrowHint = "Throw";
    static constexpr const char* kGemHint = "Gem";
    static constexpr float kGemHintSeconds = 3.5f;

    // Template settings, wired by the scene.
    Ref<Node> throwHint;
    Ref<Node> hand;
    Ref<Node> gemHint;

protected:
    void Start() override;
    void Update() override;

private:
    bool m_bThrowDue = false;
    bool m_bGemDue = false;
    float m_fGemShown = -1;  // seconds the gem hint has been up; -1 before it shows
    float m_fHandRestY = 0;
};
