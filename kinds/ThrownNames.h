#pragma once
#include <string_view>

// The names of the thrown objects' templates. The rules tell these objects apart by the name
// their spawned copies get (Template::IsSpawnOf), so the templates are built from these
// constants and nothing else spells them.
namespace ThrownNames {
inline constexpr std::string_view kBall = "ball";
inline constexpr std::string_view kBigBall = "bigball";
inline constexpr std::string_view kWood = "wood";
inline constexpr std::string_view kBomb = "Bomb";
inline constexpr std::string_view kStone = "stone";
inline constexpr std::string_view kSnowBall = "snowball";
inline constexpr std::string_view kPoison = "poison";
}  // namespace ThrownNames
