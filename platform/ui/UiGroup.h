#pragma once
#include "platform/core/Component.h"

// Alpha and input switches for an interface subtree. Alpha multiplies down the tree; a
// non-interactable group keeps every button below from clicking; a group that does not
// block raycasts lets taps through everything below it.
class UiGroup : public Component {
public:
    const char* TypeName() const override { return "UiGroup"; }

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // What the groups from the canvas down to an element add up to.
    struct State {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
        State Under(const UiGroup& g) const {
            return {alpha * g.alpha, interactable && g.interactable,
                    blocksRaycasts && g.blocksRaycasts};
        }
    };
};
