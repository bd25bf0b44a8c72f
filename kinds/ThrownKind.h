#pragma once

// What a thrown object is, which the rules react to: in weapon order (the default ball, then
// the weapon bonuses 0 to 5), so a weapon id + 1 names its kind.
enum class ThrownKind { Ball = 0, BigBall, Wood, Bomb, Stone, SnowBall, Poison };
