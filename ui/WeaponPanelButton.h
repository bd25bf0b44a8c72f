#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Image;
class Text;

// One reserve weapon slot: the weapon's medium icon and its throws, or nothing. A tap swaps
// the slot with the weapon in hand.
class WeaponPanelButton : public Behaviour {
    CK_BEHAVIOUR(WeaponPanelButton, Behaviour)

public:
    Ref<Image> imgIcon;
    Ref<Text> txtCount;
    int itemIndex = 0;

    void UpdateContent(int iWeaponID, int iCount);
    void SetEmpty();
    bool IsEmpty() const;
    void OnClick();
};
