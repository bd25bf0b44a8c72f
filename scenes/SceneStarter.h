#pragma once
#include "platform/core/Behaviour.h"

// Goes on from the first scene to the match as soon as the services have started.
class SceneStarter : public Behaviour {
    CK_BEHAVIOUR(SceneStarter, Behaviour)

protected:
    void Start() override;
};
