#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class WeaponPanelButton;

// The reserve weapon slots the Chest skill opens (up to three), mirroring the player's
// reserve list. Hidden until the first Chest pick, then on screen for the rest of the match.
class WeaponPanel : public Behaviour {
    CK_BEHAVIOUR(WeaponPanel, Behaviour)

public:
    std::vector<Ref<WeaponPanelButton>> listButtons;

private:
    int m_iSlotCount = 0;

public:
    static constexpr int kMaxSlots = 3;

    int SlotCount() const { return m_iSlotCount; }
    void Show();
    // Redraws slot iGrid; id -2 shows it empty. Slots not laid out are ignored.
    void ChangeWeapon(int iGrid, int iWeaponID, int iCount);

private:
    void Initialize();
    void UpdateSlots();
    void SetFrame(int iSlots);
    WeaponPanelButton* Button(int iGrid) const;
};
