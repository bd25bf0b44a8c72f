#pragma once
#include "platform/core/Behaviour.h"

class Template;

// The floor under the tower: ends thrown objects, the falling king and frozen soldiers.
class Ground : public Behaviour {
    CK_BEHAVIOUR(Ground, Behaviour)

public:
    const Template* prefabSmoke = nullptr;

    void OnContactBegin(const Contact& collision) override;
};
