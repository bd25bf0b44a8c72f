#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Image;

// The wind on the HUD: while a wind sorcerer blows, an arrow points the way the wind pushes
// thrown objects, as long as the wind is strong, and breathes gently; otherwise it is hidden.
class WindIndicator : public Behaviour {
    CK_BEHAVIOUR(WindIndicator, Behaviour)

public:
    Ref<Image> arrow;

    // -1: blowing towards negative x, 1: towards positive x, 0: calm (as shown).
    int ShownDirection() const { return m_iShown; }

protected:
    void Update() override;

private:
    int m_iShown = 0;
};
