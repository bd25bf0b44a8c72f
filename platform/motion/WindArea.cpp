/*
 * Turns the object's forward axis into a push on the xy plane and keeps the component registered
 * with the animator system while it is active.
 */
#include "platform/motion/WindArea.h"

#include "platform/core/Node.h"
#include "platform/motion/AnimatorSystem.h"

Vec2 WindArea::Force() const {
    return transform().forward().xy() * windMain;
}

void WindArea::OnActivate() {
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Register(this);
}

void WindArea::OnDeactivate() {
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Unregister(this);
}

void WindArea::OnRemove() {
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Unregister(this);
}
