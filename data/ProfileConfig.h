#pragma once
#include <string>

#include "platform/services/KeyValueStore.h"

// The game's typed view of the key-value store: one property per key, each with a fixed default
// for an absent key. Nothing is cached; every get reads the store and every set writes it.
class ProfileConfig {
public:
    // A bonus's levels run from 0 to kMaxBonusLevel, each with its value in the bonus table.
    static constexpr int kMaxBonusLevel = 3;
    static constexpr int kBonusLevels = kMaxBonusLevel + 1;

    // Finished matches; -1 before the first.
    int RoundCount() const;
    void SetRoundCount(int iValue);
    // One more finished match, counted in one step however many copies of the game share the
    // profile; stops at the largest count rather than overflowing.
    void AddRoundCount();
    // Local date of the last free arcade play, "yyyyMMdd"; empty before the first.
    std::string TodayDateString() const;
    void SetTodayDateString(const std::string& sValue);
    // Index of the language file; -1 when never chosen.
    int Language() const;
    void SetLanguage(int iValue);
    // True only once the player has agreed (stored 1).
    bool PrivacyAgreed() const;
    void SetPrivacyAgreed(bool bValue);
    // Best survival time in whole seconds; -1 before the first record.
    int BestRecord() const;
    void SetBestRecord(int iValue);
    // Keeps the longer of iSeconds and the stored record, whichever copy of the game wrote it.
    void RaiseBestRecord(int iSeconds);

    // The player's settings: music, sound effects and vibration, on unless switched off
    // (stored 0).
    bool MusicOn() const;
    void SetMusicOn(bool bValue);
    bool EffectsOn() const;
    void SetEffectsOn(bool bValue);
    bool VibrationOn() const;
    void SetVibrationOn(bool bValue);
    // Accessibility: off unless switched on (stored 1). Reduced motion: no camera shake and no
    // hit flash.
    bool ReducedMotion() const;
    void SetReducedMotion(bool bValue);
    // Left-handed: the pause button and the weapon panel on the left and right.
    bool LeftHanded() const;
    void SetLeftHanded(bool bValue);
    // Larger text: captions drawn larger on every screen.
    bool LargerText() const;
    void SetLargerText(bool bValue);

    // First-match guidance: whether the hint of that name (e.g. "Throw") was shown to the end.
    bool HintShown(const std::string& sHint) const;
    void SetHintShown(const std::string& sHint);

    // 0 to 3; stored values outside read as the nearest of them.
    int GetBonusLevel(int iBonusID) const;
    // Raises the level by one, up to 3.
    void AddBonusLevel(int iBonusID);

    // The coins earned by play and not yet spent; 0 before the first. A sum, so copies of the
    // game on one profile each add what they earned; it never goes below 0 or past the
    // largest 32-bit count.
    int Coins() const;
    // A replay's starting coins.
    void SetCoins(int iValue);
    // Answers the new total.
    int AddCoins(int iEarned);
    // Raises a bonus's level by one for iPrice coins, in one step that no other copy of the
    // game can split: the coins are taken only if the level is still iFromLevel, so two
    // copies buying at once never pay twice or raise it twice.
    KeyValueStore::TradeResult BuyBonusLevel(int iBonusID, int iFromLevel, int iPrice);

private:
    static int ReadValue(const std::string& sKey);
    static void SetValue(const std::string& sKey, int iValue);
    static std::string ReadValueString(const std::string& sKey);
    static void SetValueString(const std::string& sKey, const std::string& sValue);
};
