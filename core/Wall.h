#pragma once
#include "platform/core/Behaviour.h"

// A trigger area beside the field: removes thrown objects that leave it sideways.
class Wall : public Behaviour {
    CK_BEHAVIOUR(Wall, Behaviour)

public:
    void OnAreaEnter(Collider& other) override;
};
