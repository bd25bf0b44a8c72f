#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Node;
class SpriteView;

// A hit reads at once: the struck body's sprite flashes a warm tint for a moment, then goes
// back to its own colour. Only the sprite's colour changes (the frost tints live in its
// material colour), and nothing of the match's rules. The reduced-motion setting leaves it out.
class HitFlash : public Behaviour {
    CK_BEHAVIOUR(HitFlash, Behaviour)

public:
    static constexpr float kSeconds = 0.1f;

    // Flashes the sprite, adding the flash to the object the first time.
    static void On(Node& obj, SpriteView* pSprite);

protected:
    void Update() override;

private:
    Ref<SpriteView> m_sprite;
    float m_fLeft = 0;
};
