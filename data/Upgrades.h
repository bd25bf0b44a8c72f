#pragma once
#include "data/BonusConfig.h"
#include "data/ProfileConfig.h"

// What play earns and what a bonus's stored level costs: coins for the waves a match cleared,
// the level it reached and a new record, spent between matches on a bonus's next level, whose
// value the bonus then grants in every match. Tuned with the balance tool's curve so a player
// fills the stars over tens of matches.
class Upgrades {
public:
    static constexpr int kCoinsPerWave = 10;
    static constexpr int kCoinsPerLevel = 4;  // each level past the first
    static constexpr int kCoinsForRecord = 40;
    static constexpr int kPrices[ProfileConfig::kMaxBonusLevel] = {120, 240, 400};

    static int Earned(int iWavesCleared, int iLevel, bool bNewRecord);
    // Coins to go from iLevel to the next; -1 at the top (or outside the levels).
    static int Price(int iLevel);
    // Whether any level grants another value than the first: a bonus that grants the same at
    // every level (the magnet, the chest) has nothing to buy.
    static bool HasLevels(const BonusConfig::BonusData& row);
    // One level more for the bonus, paid from the profile's coins.
    static KeyValueStore::TradeResult Buy(ProfileConfig& profile,
                                          const BonusConfig::BonusData& row);
};
