#pragma once
#include <array>
#include <string_view>

#include "kinds/SoldierKind.h"

// The names of the enemies' templates, by SoldierKind (their spawned copies are
// "name(Clone)"). Enemies are told apart by the kind their template gives them, never by name.
namespace EnemyNames {
inline constexpr std::array<std::string_view, 8> kByKind = {
    "soldier",     "armoredsoldier", "fullarmoredsoldier", "heavyhelmetsoldier",
    "fastsoldier", "leapsoldier",    "sorcererfog",        "sorcererwind"};

constexpr std::string_view Of(SoldierKind kind) {
    return kByKind[static_cast<size_t>(kind)];
}
}  // namespace EnemyNames
