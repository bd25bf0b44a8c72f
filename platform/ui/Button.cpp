/*
 * Decides whether a button accepts clicks and which tint Image and Text multiply into their
 * colour.
 */
#include "platform/ui/Button.h"

#include "platform/core/Node.h"
#include "platform/core/TypeMatch.h"
#include "platform/ui/UiGroup.h"

bool Button::IsInteractable() const {
    if (!interactable || !IsRunning())
        return false;
    // Starts at the button's own object, so an enabled group beside it counts too.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->node().components())
            if (auto* g = TypeMatch<UiGroup>::Cast(c.get()); g && g->enabled())
                if (!g->interactable)
                    return false;
    return true;
}

Color Button::StateTint() const {
    if (!interactable)
        return disabledColor;
    return m_bPressed ? pressedColor : Color::white();
}
