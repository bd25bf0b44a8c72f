/*
 * Passes a counter's icon, text and visibility on to its node and components; an unset image or
 * text reference is skipped, and the other one is still updated.
 */
#include "ui/UIHudBonusCount.h"

#include "platform/core/Node.h"
#include "platform/services/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

CK_METHODS(UIHudBonusCount)

bool UIHudBonusCount::Show() const {
    return node().active();
}

void UIHudBonusCount::SetShow(bool bShow) {
    node().SetActive(bShow);
}

void UIHudBonusCount::UpdateContent(const std::string& sIcon, const std::string& sText) {
    if (Image* icon = m_icon.get()) {
        icon->SetSprite(Resources::LoadSprite(sIcon));
        // Follows SetSprite because the size comes from the new sprite.
        icon->SetNativeSize();
    }
    UpdateText(sText);
}

void UIHudBonusCount::UpdateText(const std::string& sText) {
    if (Text* text = m_text.get())
        text->SetText(sText);
}
