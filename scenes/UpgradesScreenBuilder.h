#pragma once
#include "platform/core/MathTypes.h"

class Transform;
class UpgradesPanel;

// The Upgrades screen over a whole canvas, closed until the title's Upgrades button opens
// it: the coins, a row per bonus, the line that says a purchase was not saved, and Back.
class UpgradesScreenBuilder {
public:
    static UpgradesPanel* Build(Transform* pCanvas);
    // The title's button that opens it, centred at pos.
    static void BuildButton(Transform* pParent, Vec2 pos, UpgradesPanel* pPanel);
};
