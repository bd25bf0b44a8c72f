/*
 * Keeps the player's progress and settings in KeyValueStore under the fixed keys below. Nothing is
 * cached here: each getter and setter goes to the store. A number never saved reads as -1, and
 * each getter decides what that means. Earned coins, finished rounds, the best record and level
 * purchases use the store's own combined operations instead of a separate read and write.
 */
#include "data/ProfileConfig.h"

#include <algorithm>

#include "platform/services/KeyValueStore.h"

namespace {
// These strings are the names values are saved under; changing one leaves the value saved under
// the old name unread.
constexpr const char* kRoundCount = "RoundCount";
constexpr const char* kTodayDate = "TodayDate";
constexpr const char* kLanguage = "Language";
constexpr const char* kPrivacyAgreed = "PrivacyAgreed";
constexpr const char* kBestRecord = "BestRecord";
constexpr const char* kBonusLevel = "BonusLevel";
constexpr const char* kMusicOn = "MusicOn";
constexpr const char* kEffectsOn = "EffectsOn";
constexpr const char* kVibrationOn = "VibrationOn";
constexpr const char* kReducedMotion = "ReducedMotion";
constexpr const char* kLeftHanded = "LeftHanded";
constexpr const char* kLargerText = "LargerText";
constexpr const char* kHint = "Hint";
constexpr const char* kCoins = "Coins";

// Each bonus has its own entry: ID 3 is kept under "BonusLevel3".
std::string BonusLevelKey(int iBonusID) {
    return kBonusLevel + std::to_string(iBonusID);
}
}  // namespace

int ProfileConfig::RoundCount() const {
    return ReadValue(kRoundCount);
}
void ProfileConfig::SetRoundCount(int iValue) {
    SetValue(kRoundCount, iValue);
}
void ProfileConfig::AddRoundCount() {
    // -1 (before the first match) and anything below counts as none.
    KeyValueStore::AddInt(kRoundCount, 1, 0);
}

std::string ProfileConfig::TodayDateString() const {
    return ReadValueString(kTodayDate);
}
void ProfileConfig::SetTodayDateString(const std::string& sValue) {
    SetValueString(kTodayDate, sValue);
}

// Answers -1 until a language is chosen, which GlobalConfig::Start replaces with its default.
int ProfileConfig::Language() const {
    return ReadValue(kLanguage);
}
void ProfileConfig::SetLanguage(int iValue) {
    SetValue(kLanguage, iValue);
}

bool ProfileConfig::PrivacyAgreed() const {
    return ReadValue(kPrivacyAgreed) == 1;
}
void ProfileConfig::SetPrivacyAgreed(bool bValue) {
    SetValue(kPrivacyAgreed, bValue ? 1 : 0);
}

int ProfileConfig::BestRecord() const {
    return ReadValue(kBestRecord);
}
void ProfileConfig::SetBestRecord(int iValue) {
    SetValue(kBestRecord, iValue);
}
void ProfileConfig::RaiseBestRecord(int iSeconds) {
    KeyValueStore::RaiseInt(kBestRecord, iSeconds);
}

// On unless 0 was saved: the unset -1 also differs from 0. Effects and vibration follow the same
// rule.
bool ProfileConfig::MusicOn() const {
    return ReadValue(kMusicOn) != 0;
}
void ProfileConfig::SetMusicOn(bool bValue) {
    SetValue(kMusicOn, bValue ? 1 : 0);
}

bool ProfileConfig::EffectsOn() const {
    return ReadValue(kEffectsOn) != 0;
}
void ProfileConfig::SetEffectsOn(bool bValue) {
    SetValue(kEffectsOn, bValue ? 1 : 0);
}

bool ProfileConfig::VibrationOn() const {
    return ReadValue(kVibrationOn) != 0;
}
void ProfileConfig::SetVibrationOn(bool bValue) {
    SetValue(kVibrationOn, bValue ? 1 : 0);
}

// Off unless 1 was saved, so the unset -1 reads as off. Left-handed play and larger text work
// alike.
bool ProfileConfig::ReducedMotion() const {
    return ReadValue(kReducedMotion) == 1;
}
void ProfileConfig::SetReducedMotion(bool bValue) {
    SetValue(kReducedMotion, bValue ? 1 : 0);
}

bool ProfileConfig::LeftHanded() const {
    return ReadValue(kLeftHanded) == 1;
}
void ProfileConfig::SetLeftHanded(bool bValue) {
    SetValue(kLeftHanded, bValue ? 1 : 0);
}

bool ProfileConfig::LargerText() const {
    return ReadValue(kLargerText) == 1;
}
void ProfileConfig::SetLargerText(bool bValue) {
    SetValue(kLargerText, bValue ? 1 : 0);
}

bool ProfileConfig::HintShown(const std::string& sHint) const {
    return ReadValue(kHint + sHint) == 1;
}
void ProfileConfig::SetHintShown(const std::string& sHint) {
    SetValue(kHint + sHint, 1);
}

// The clamp turns the unset -1 into level 0 and holds a stored value above the top level down to
// it.
int ProfileConfig::GetBonusLevel(int iBonusID) const {
    return std::clamp(ReadValue(BonusLevelKey(iBonusID)), 0, ProfileConfig::kMaxBonusLevel);
}

// At kMaxBonusLevel the level stays as it is. No coins are taken here; BuyBonusLevel is the paid
// way.
void ProfileConfig::AddBonusLevel(int iBonusID) {
    SetValue(BonusLevelKey(iBonusID),
             std::min(GetBonusLevel(iBonusID) + 1, ProfileConfig::kMaxBonusLevel));
}

int ProfileConfig::Coins() const {
    return std::max(ReadValue(kCoins), 0);
}

void ProfileConfig::SetCoins(int iValue) {
    SetValue(kCoins, iValue);
}

// The 0 makes an unset -1 count as no coins, so the first 5 earned give 5 and not 4.
int ProfileConfig::AddCoins(int iEarned) {
    return KeyValueStore::AddInt(kCoins, iEarned, 0);
}

// iFromLevel must be from 0 to kMaxBonusLevel - 1 and the price not negative; otherwise the answer
// is Moved and the store is not asked. From level 2 the trade names 2 as the level to leave and 3
// as the one to reach.
KeyValueStore::TradeResult ProfileConfig::BuyBonusLevel(int iBonusID, int iFromLevel, int iPrice) {
    if (iFromLevel < 0 || iFromLevel >= kMaxBonusLevel || iPrice < 0)
        return KeyValueStore::TradeResult::Moved;
    return KeyValueStore::MakeTrade(
        {kCoins, iPrice, BonusLevelKey(iBonusID), iFromLevel, iFromLevel + 1, 0, kMaxBonusLevel});
}

// The getters above rely on this -1 to tell an unset number from a saved 0.
int ProfileConfig::ReadValue(const std::string& sKey) {
    return KeyValueStore::GetInt(sKey, -1);
}

void ProfileConfig::SetValue(const std::string& sKey, int iValue) {
    KeyValueStore::SetInt(sKey, iValue);
}

std::string ProfileConfig::ReadValueString(const std::string& sKey) {
    return KeyValueStore::GetString(sKey, "");
}

void ProfileConfig::SetValueString(const std::string& sKey, const std::string& sValue) {
    KeyValueStore::SetString(sKey, sValue);
}
