/*
 * Ranks the open screens by fixed priority, so that InFront alone decides both who is in charge
 * and whether the pause menu may open.
 */
#include "core/PanelInCharge.h"

#include "platform/ads/AdsSdk.h"

PanelInCharge::Panel PanelInCharge::InFront() const {
    // Asked afresh on each call, since an advert has no flag here.
    if (AdsSdk::IsShowing())
        return Panel::Video;
    if (m_bBonusChoice)
        return Panel::BonusChoice;
    if (m_bGuide)
        return Panel::Guide;
    if (m_bPauseMenu)
        return Panel::PauseMenu;
    return m_bResults ? Panel::Results : Panel::None;
}

void PanelInCharge::OpenBonusChoice() {
    m_bBonusChoice = true;
    m_bPauseMenu = false;
}

bool PanelInCharge::OpenPauseMenu() {
    if (InFront() != Panel::None)
        return false;
    m_bPauseMenu = true;
    return true;
}
