#pragma once
#include "platform/core/Behaviour.h"

// The fog cast by the fog sorcerer, on the child of the fog instance's root that carries its
// sprite and animator.
class Fog : public Behaviour {
    CK_BEHAVIOUR(Fog, Behaviour)

public:
    static constexpr float kDisappearSeconds = 1;
    static constexpr float kTransparentAlpha = 0.5f;

    // Plays the fade (animator bool "bDisappear") and removes the whole fog after it.
    void Disappear();
    // Half transparent while its sorcerer is slowed by a snowball.
    void TurnTransparent(bool bTrans);
};
