#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Node;

// One slot of the arcade board: when the ball drops into it, the slot lights up and reports
// its prize (or the lack of one) to the arcade.
class BoardTrigger : public Behaviour {
    CK_BEHAVIOUR(BoardTrigger, Behaviour)

public:
    // Index into the arcade's prize list; -1 for a slot that gives nothing.
    int triggerIndex = -1;
    Ref<Node> objLight;

    void OnAreaEnter(Collider& other) override;
};
