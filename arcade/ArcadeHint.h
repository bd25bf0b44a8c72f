#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class ArcadeGameManager;
class Node;

// The arcade's hint for a newcomer, once per profile: "Tap to drop" over the board while the
// swinging ball waits for its first drop. It takes no taps.
class ArcadeHint : public Behaviour {
    CK_BEHAVIOUR(ArcadeHint, Behaviour)

public:
    static constexpr const char* kHint = "ArcadeDrop";

    // Template settings, wired by the scene.
    Ref<ArcadeGameManager> arcade;
    Ref<Node> hint;

protected:
    void Start() override;
    void Update() override;

private:
    bool m_bDue = false;
    bool m_bSeenBall = false;
};
