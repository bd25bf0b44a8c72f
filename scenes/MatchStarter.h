#pragma once
#include "platform/core/Behaviour.h"

// Starts the match on the scene's first frame, as the arcade prize game will once it is in
// the scene; then removes itself.
class MatchStarter : public Behaviour {
    CK_BEHAVIOUR(MatchStarter, Behaviour)

protected:
    void Start() override;
};
