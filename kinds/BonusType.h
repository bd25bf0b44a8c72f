#pragma once

// Bonus ids, the bonus rows' magic numbers and these values coincide.
enum class BonusType {
    Weapon_BigBall = 0,
    Weapon_Wood = 1,
    Weapon_Bomb = 2,
    Weapon_Stone = 3,
    Weapon_SnowBall = 4,
    Weapon_Poison = 5,
    Skill_Magnet = 6,
    Skill_Agile = 7,
    Skill_Life = 8,
    Skill_Oil = 9,
    Skill_Chest = 10,
    Count = 11,
};

enum class BonusKind { Weapon = 0, Skill = 1 };
