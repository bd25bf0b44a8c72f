#pragma once

// What the HUD redraws when the player's inventory changes.
enum class HudUIRefreshItems {
    None = 0,
    WeaponCount = 1,
    AgileCount = 2,
    OilTime = 3,
    WeaponItem = 4
};
