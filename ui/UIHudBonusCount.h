#pragma once
#include <string>

#include "kinds/HudUIRefreshItems.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Image;
class Text;

// One HUD counter: a small icon and its count (weapon throws, Agile throws, Oil time).
class UIHudBonusCount : public Behaviour {
    CK_BEHAVIOUR(UIHudBonusCount, Behaviour)

public:
    Ref<Image> m_icon;
    Ref<Text> m_text;

private:
    HudUIRefreshItems m_type = HudUIRefreshItems::None;

public:
    HudUIRefreshItems RefreshItemType() const { return m_type; }
    void SetRefreshItemType(HudUIRefreshItems type) { m_type = type; }
    bool Show() const;
    void SetShow(bool bShow);

    // Icon by resource path at its native size, and the text.
    void UpdateContent(const std::string& sIcon, const std::string& sText);
    void UpdateText(const std::string& sText);
};
