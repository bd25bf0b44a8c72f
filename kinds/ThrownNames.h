#pragma once
#include <string_view>

// The names of the thrown objects' templates (their spawned copies are "name(Clone)"). The
// rules tell these objects apart by their ThrownKind, never by name.
namespace ThrownNames {
inline constexpr std::string_view kBall = "ball";
inline constexpr std::string_view kBigBall = "bigball";
inline constexpr std::string_view kWood = "wood";
inline constexpr std::string_view kBomb = "Bomb";
inline constexpr std::string_view kStone = "stone";
inline constexpr std::string_view kSnowBall = "snowball";
inline constexpr std::string_view kPoison = "poison";
}  // namespace ThrownNames
