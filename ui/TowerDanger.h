#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Node;
class Soldier;

// Warns of the one way to lose: a soldier in the top fifth of the tower (or walking the top to
// the king) glows red, pulsing, behind its body, and a rising warning sounds as it gets there.
// Every match; the glow goes when the soldier falls, is gone or the match ends.
class TowerDanger : public Behaviour {
    CK_BEHAVIOUR(TowerDanger, Behaviour)

public:
    // The top fifth of the climb from the rise's end to the jump over the top.
    static float DangerY();
    static constexpr const char* kGlowName = "DangerGlow";
    static constexpr const char* kSound = "danger";

    // Whether a soldier is a danger now: alive, climbing or walking, root at DangerY or above.
    static bool InDanger(const Soldier& soldier);

protected:
    void Update() override;

private:
    struct Warned {
        Ref<Node> root;
        Ref<Node> glow;
    };
    std::vector<Warned> m_warned;
    std::vector<Warned> m_still;
    std::vector<Soldier*> m_inDanger;
};
