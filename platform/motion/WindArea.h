#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

// A directional wind area over the whole world. It blows along its object's forward axis, so
// a rotation of (0, 90, 0) blows towards +x and (0, -90, 0) towards -x, and pushes every
// particle system whose windResponse is not 0. Switched on and off with
// SetEnabled (or its object's activity).
class WindArea : public Component {
public:
    const char* TypeName() const override { return "WindArea"; }

    // Strength: the acceleration it gives particles, in world units per second squared.
    float windMain = 1;

    // The push on the xy plane while enabled.
    Vec2 Force() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;
};
