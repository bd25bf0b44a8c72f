/*
 * Registers itself as a wind source while enabled.
 */
#include "platform/motion/WindZone.h"

#include "platform/core/GameObject.h"
#include "platform/motion/AnimatorSystem.h"

// Dropping z weakens a tilted push: a forward of (0.6, 0, 0.8) at windMain 2 gives (1.2, 0).
Vec2 WindZone::Force() const {
    return transform().forward().xy() * windMain;
}

void WindZone::OnEnable() {
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Register(this);
}

void WindZone::OnDisable() {
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Unregister(this);
}

void WindZone::OnRemove() {
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Unregister(this);
}
