/*
 * Show has two paths: a hidden panel is laid out in full from the player's reserve list, while an
 * active one only gains the slots added since. ChangeWeapon redraws single slots in between.
 * m_iSlotCount holds the number laid out; it decides which slots ChangeWeapon accepts and where
 * UpdateSlots starts adding.
 */
#include "ui/WeaponPanel.h"

#include <algorithm>
#include <string>

#include "core/MainGame.h"
#include "platform/core/Node.h"
#include "platform/services/Resources.h"
#include "platform/ui/Image.h"
#include "ui/WeaponPanelButton.h"

CK_METHODS(WeaponPanel)

namespace {
// The Chest count (number of reserve slots), or -1 without the skill.
int ChestCount(const PlayerConfig& player) {
    const int i = player.GetSkillIndexByMagic(static_cast<int>(BonusType::Skill_Chest));
    return i == -1 ? -1 : player.GetSkillListData(i).count;
}
}  // namespace

void WeaponPanel::Show() {
    if (node().active()) {
        UpdateSlots();
        return;
    }
    Initialize();
    node().SetActive(true);
}

void WeaponPanel::Initialize() {
    MainGame* game = MainGame::Instance();
    if (!game)
        return;
    const PlayerConfig& player = game->playerConfig;
    const int n = ChestCount(player);
    if (n < 1 || n > kMaxSlots)
        return;
    SetFrame(n);
    for (int i = 0; i < n; ++i) {
        WeaponPanelButton* button = Button(i);
        if (!button)
            continue;
        const IdCount slot = player.GetWeaponListData(i);
        // A default-made IdCount counts as empty just like the empty id, so neither reaches
        // UpdateContent.
        if (slot.id == IdCount::kEmptySlotId || slot == IdCount{})
            button->SetEmpty();
        else
            button->UpdateContent(slot.id, slot.count);
    }
    m_iSlotCount = n;
}

void WeaponPanel::UpdateSlots() {
    MainGame* game = MainGame::Instance();
    if (!game)
        return;
    const int chest = ChestCount(game->playerConfig);
    if (chest == -1)
        return;
    // A Chest count above kMaxSlots is cut to it, so a count of 4 with three slots laid out
    // changes nothing.
    const int n = std::min(chest, kMaxSlots);
    if (n == m_iSlotCount)
        return;
    // Going from 1 slot to 3 empties slots 1 and 2, while slot 0 keeps what it shows.
    SetFrame(n);
    // New slots start empty.
    for (int i = m_iSlotCount; i < n; ++i)
        if (WeaponPanelButton* button = Button(i))
            button->SetEmpty();
    m_iSlotCount = n;
}

void WeaponPanel::ChangeWeapon(int iGrid, int iWeaponID, int iCount) {
    if (iGrid < 0 || iGrid >= m_iSlotCount)
        return;
    WeaponPanelButton* button = Button(iGrid);
    if (!button)
        return;
    if (iWeaponID == IdCount::kEmptySlotId)
        button->SetEmpty();
    else
        button->UpdateContent(iWeaponID, iCount);
}

void WeaponPanel::SetFrame(int iSlots) {
    if (Image* frame = GetComponent<Image>()) {
        frame->SetSprite(Resources::LoadSprite("skillpanel" + std::to_string(iSlots)));
        frame->SetNativeSize();
    }
}

WeaponPanelButton* WeaponPanel::Button(int iGrid) const {
    // The wired list can be shorter than the slots laid out, so callers test the result for null.
    if (iGrid < 0 || iGrid >= static_cast<int>(listButtons.size()))
        return nullptr;
    return listButtons[static_cast<size_t>(iGrid)].get();
}
