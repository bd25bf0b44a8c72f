#pragma once
#include <string_view>

// The tags the rules tell objects apart by, spelled once. The platform's own two (an object's
// default and the main camera's) are Node::kUntagged and Camera::kMainTag.
namespace Tags {
inline constexpr std::string_view kBall = "Ball";  // every thrown object but the snowball
inline constexpr std::string_view kSnowBall = "SnowBall";
inline constexpr std::string_view kSegments = "Segments";  // pieces: broken balls, armour
inline constexpr std::string_view kFallingSoldier = "FallingSoldier";
inline constexpr std::string_view kSoldier = "Soldier";  // the body of every enemy
}  // namespace Tags
