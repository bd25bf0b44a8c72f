#pragma once

// Sorting layer ids of world renderers, drawn from the lowest up; 0 is the default layer.
namespace SortingLayer {
inline constexpr int Background = -10;  // sky, hills, far scenery
inline constexpr int Default = 0;       // tower, soldiers, the king, thrown things
inline constexpr int Foreground = 10;   // fog, things in front of the battle
inline constexpr int Effects = 20;      // explosions, particles, floating numbers
}  // namespace SortingLayer
