#pragma once
#include "platform/core/Behaviour.h"

// A floor for broken pieces: a landed piece drops to the default sorting layer.
class SegmentGround : public Behaviour {
    CK_BEHAVIOUR(SegmentGround, Behaviour)

public:
    void OnContactBegin(const Contact& collision) override;
};
