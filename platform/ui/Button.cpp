#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled())
        return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled())
                if (!g->interactable)
                    return false;
    return true;
}

Color Button::StateTint() const {
    if (!interactable)
        return disabledColor;
    return m_bPressed ? pressedColor : Color::white();
}
