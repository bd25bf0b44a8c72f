#pragma once
#include "platform/core/Behaviour.h"

// The area under the arcade board: whatever falls into it is taken off the board.
class BoardGround : public Behaviour {
    CK_BEHAVIOUR(BoardGround, Behaviour)

public:
    void OnAreaEnter(Collider& other) override;
};
