/*
 * Gives the screens a compile-time name for each language key, so a misspelt key stops the build
 * instead of failing as a lookup while the game runs. Each constant's text is the same as its
 * identifier. The grouped constants come first, and kAll repeats them as one array that can be
 * walked without knowing the groups. It is all constexpr, so there is no state and nothing has to
 * run before a key is used. The two lists are kept in step by hand: a constant left out of kAll
 * still compiles but escapes the data check.
 */
#pragma once
#include <array>

// Every language key a screen looks up, spelled once: the screens name their keys from here and
// the data check asks each language file for all of them (the bonus rows' name and description
// keys come on top). A new key goes in its group and in kAll.
class TextKeys {
public:
    // title screen
    static constexpr const char* StartGame = "StartGame";
    // The literal is what gets looked up, while the identifier matters to the C++ code alone.
    // Changing a literal means changing that entry in the language files too; renaming just the
    // identifier does not.
    static constexpr const char* GameName = "GameName";
    static constexpr const char* PrivacyTitle = "PrivacyTitle";
    static constexpr const char* PrivacyText = "PrivacyText";
    static constexpr const char* PrivacyAgree = "PrivacyAgree";
    static constexpr const char* PrivacyDeny = "PrivacyDeny";
    static constexpr const char* PrivacyDetail = "PrivacyDetail";
    static constexpr const char* DataDamaged = "DataDamaged";
    static constexpr const char* ProfileReadOnly = "ProfileReadOnly";
    static constexpr const char* ProfileSetAside = "ProfileSetAside";
    static constexpr const char* ProfileUnsaved = "ProfileUnsaved";
    // settings
    static constexpr const char* Settings = "Settings";
    // The keys are plain pointers to literals, so compare two of them by their text, for example
    // through std::string_view: == on two const char* compares addresses.
    static constexpr const char* SettingMusic = "SettingMusic";
    static constexpr const char* SettingEffects = "SettingEffects";
    static constexpr const char* SettingVibration = "SettingVibration";
    // In kAll this key and SettingLeftHand stand after the hints, SettingVibration stands among
    // the hints and SettingLargerText among the results keys, so look for a setting there by name
    // and not by group.
    static constexpr const char* SettingReducedMotion = "SettingReducedMotion";
    static constexpr const char* SettingLeftHand = "SettingLeftHand";
    static constexpr const char* SettingLargerText = "SettingLargerText";
    static constexpr const char* SettingLanguage = "SettingLanguage";
    static constexpr const char* SettingClose = "SettingClose";
    static constexpr const char* SettingOn = "SettingOn";
    static constexpr const char* SettingOff = "SettingOff";
    // The languages' names are keys themselves and both are in kAll, so a language file needs an
    // entry for the other language's name as well as its own.
    static constexpr const char* LanguageEnglish = "LanguageEnglish";
    static constexpr const char* LanguageChinese = "LanguageChinese";
    // match: HUD, bonus choice and pause
    static constexpr const char* HudLevel = "HudLevel";
    static constexpr const char* HudWave = "HudWave";
    static constexpr const char* ChoosePanelTitle = "ChoosePanelTitle";
    // HudLevel, LevelTxt and ResultsLevel are three separate keys, so rewording one of them in a
    // language file leaves the other two as they are.
    static constexpr const char* LevelTxt = "LevelTxt";
    static constexpr const char* BonusSec = "BonusSec";
    static constexpr const char* Paused = "Paused";
    static constexpr const char* Resume = "Resume";
    static constexpr const char* PauseRestart = "PauseRestart";
    static constexpr const char* PauseHome = "PauseHome";
    // game over
    static constexpr const char* GameOverTimeTitle = "GameOverTimeTitle";
    static constexpr const char* GameOverRecord = "GameOverRecord";
    static constexpr const char* GameOverNewRecord = "GameOverNewRecord";
    static constexpr const char* GameOverWin = "GameOverWin";
    static constexpr const char* GameOverLose = "GameOverLose";
    static constexpr const char* PlayBtn = "PlayBtn";
    // The Results keys do not follow PlayBtn in kAll: they start after VideoClosedEarly, with
    // SettingLargerText between ResultsOldBest and ResultsCoins.
    static constexpr const char* ResultsWave = "ResultsWave";
    static constexpr const char* ResultsLevel = "ResultsLevel";
    static constexpr const char* ResultsThrows = "ResultsThrows";
    static constexpr const char* ResultsDefeated = "ResultsDefeated";
    static constexpr const char* ResultsOldBest = "ResultsOldBest";
    static constexpr const char* ResultsCoins = "ResultsCoins";
    static constexpr const char* ResultsCoinsTotal = "ResultsCoinsTotal";
    // upgrades (bought between matches with the coins play earns)
    static constexpr const char* Upgrades = "Upgrades";
    // The upgrade keys close kAll in the same order as here, so these two runs can be compared
    // entry by entry.
    static constexpr const char* UpgradesBack = "UpgradesBack";
    static constexpr const char* UpgradeMax = "UpgradeMax";
    static constexpr const char* UpgradeSame = "UpgradeSame";
    static constexpr const char* UpgradeThrows = "UpgradeThrows";
    static constexpr const char* UpgradeQuickThrows = "UpgradeQuickThrows";
    static constexpr const char* UpgradeFakeKings = "UpgradeFakeKings";
    static constexpr const char* UpgradeSeconds = "UpgradeSeconds";
    static constexpr const char* UpgradeSlots = "UpgradeSlots";
    static constexpr const char* UpgradeNotSaved = "UpgradeNotSaved";
    // arcade prize game and videos
    static constexpr const char* ArcadeTitle = "ArcadeTitle";
    static constexpr const char* WatchAdForWeapon = "WatchAdForWeapon";
    static constexpr const char* CancelArcade = "CancelArcade";
    static constexpr const char* GetNothing = "GetNothing";
    static constexpr const char* VideoNotLoaded = "VideoNotLoaded";
    static constexpr const char* VideoClosedEarly = "VideoClosedEarly";
    // first-match guidance
    static constexpr const char* HintTapToThrow = "HintTapToThrow";
    static constexpr const char* HintHitGems = "HintHitGems";
    // Removing a constant but not its kAll entry breaks the build. Removing just the kAll entry
    // goes unnoticed by the compiler, and the key is then no longer checked.
    static constexpr const char* HintTapToDrop = "HintTapToDrop";
    static constexpr const char* HintStopSoldiers = "HintStopSoldiers";
    static constexpr const char* HintTapToGoOn = "HintTapToGoOn";

    // Element type and size are deduced from the list: 67 entries of const char*, one for each
    // constant above. Every entry must have that same type, since a std::string_view among them
    // would make the deduction fail. The array has to stay below the constants, because the
    // initializer of a static member inside the class sees only members declared before it.
    // Nothing rejects a duplicate: it would make the size 68 and be visited twice.
    static constexpr std::array kAll = {StartGame,
                                        GameName,
                                        PrivacyTitle,
                                        PrivacyText,
                                        PrivacyAgree,
                                        PrivacyDeny,
                                        PrivacyDetail,
                                        DataDamaged,
                                        ProfileReadOnly,
                                        ProfileSetAside,
                                        ProfileUnsaved,
                                        Settings,
                                        SettingMusic,
                                        SettingEffects,
                                        SettingLanguage,
                                        SettingClose,
                                        SettingOn,
                                        SettingOff,
                                        LanguageEnglish,
                                        LanguageChinese,
                                        HudLevel,
                                        HudWave,
                                        ChoosePanelTitle,
                                        LevelTxt,
                                        BonusSec,
                                        Paused,
                                        Resume,
                                        PauseRestart,
                                        PauseHome,
                                        GameOverTimeTitle,
                                        GameOverRecord,
                                        GameOverNewRecord,
                                        GameOverWin,
                                        GameOverLose,
                                        PlayBtn,
                                        ArcadeTitle,
                                        WatchAdForWeapon,
                                        CancelArcade,
                                        GetNothing,
                                        VideoNotLoaded,
                                        HintTapToThrow,
                                        HintHitGems,
                                        HintTapToDrop,
                                        SettingVibration,
                                        HintStopSoldiers,
                                        HintTapToGoOn,
                                        SettingLeftHand,
                                        SettingReducedMotion,
                                        VideoClosedEarly,
                                        ResultsWave,
                                        ResultsLevel,
                                        ResultsThrows,
                                        ResultsDefeated,
                                        ResultsOldBest,
                                        SettingLargerText,
                                        ResultsCoins,
                                        ResultsCoinsTotal,
                                        Upgrades,
                                        UpgradesBack,
                                        UpgradeMax,
                                        UpgradeSame,
                                        UpgradeThrows,
                                        UpgradeQuickThrows,
                                        UpgradeFakeKings,
                                        UpgradeSeconds,
                                        UpgradeSlots,
                                        UpgradeNotSaved};
};
