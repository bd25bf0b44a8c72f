#pragma once
#include <array>
#include <string_view>

#include "kinds/SoldierKind.h"

// The names of the enemies' templates, by SoldierKind. Their spawned copies are told apart by
// these names (the autoplayer counts defeats by them), so the templates are built from
// this table and nothing else spells them.
namespace EnemyNames {
inline constexpr std::array<std::string_view, 8> kByKind = {
    "soldier",     "armoredsoldier", "fullarmoredsoldier", "heavyhelmetsoldier",
    "fastsoldier", "leapsoldier",    "sorcererfog",        "sorcererwind"};

constexpr std::string_view Of(SoldierKind kind) {
    return kByKind[static_cast<size_t>(kind)];
}
}  // namespace EnemyNames
