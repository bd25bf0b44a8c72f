#pragma once

// Kinds of the wave table, and the indexes of the spawner's templates.
enum class SoldierKind {
    Normal = 0,
    Armored = 1,
    FullArmored = 2,
    HeavyHelmet = 3,
    Fast = 4,
    Leap = 5,
    SorcererFog = 6,
    SorcererWind = 7,
};
constexpr int kSoldierKinds = 8;

enum class SoldierType { Soldier = 0, Sorcerer = 1 };
