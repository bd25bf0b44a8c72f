/*
 * Prices a match in coins and sells bonus levels for them. Buy reads the stored level, has Price
 * and HasLevels rule out a level that cannot be sold, and leaves the payment to the profile.
 */
#include "data/Upgrades.h"

#include <algorithm>

// Negative waves and levels below 2 add nothing: 5 waves, level 3 and a record give 50 + 8 + 40 =
// 98.
int Upgrades::Earned(int iWavesCleared, int iLevel, bool bNewRecord) {
    return std::max(iWavesCleared, 0) * kCoinsPerWave + std::max(iLevel - 1, 0) * kCoinsPerLevel +
           (bNewRecord ? kCoinsForRecord : 0);
}

int Upgrades::Price(int iLevel) {
    return iLevel >= 0 && iLevel < ProfileConfig::kMaxBonusLevel ? kPrices[iLevel] : -1;
}

bool Upgrades::HasLevels(const BonusConfig::BonusData& row) {
    for (int level = 1; level < std::min(row.GetLevelCount(), ProfileConfig::kBonusLevels); ++level)
        if (row.GetLevelValue(level) != row.GetLevelValue(0))
            return true;
    return false;
}

KeyValueStore::TradeResult Upgrades::Buy(ProfileConfig& profile,
                                         const BonusConfig::BonusData& row) {
    const int level = profile.GetBonusLevel(row.m_iID);
    const int price = Price(level);
    if (price < 0 || !HasLevels(row))
        return KeyValueStore::TradeResult::Moved;
    return profile.BuyBonusLevel(row.m_iID, level, price);
}
