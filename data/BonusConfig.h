#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The bonus table: one row per bonus, keyed by id, kept in load order.
class BonusConfig {
public:
    class BonusData {
    public:
        int32_t m_iID = 0;
        // Icon sprite; the game also loads it with "_s" and "_m" appended.
        std::string m_sIcon;
        // Language keys.
        std::string m_sName;
        std::string m_sDesc;
        // BonusKind: 0 weapon, 1 skill.
        int32_t m_iType = 0;
        // The bonus's role as a BonusType value.
        int32_t m_iMagic = 0;

        // The amount one pick grants at that level; -1 past the last value.
        int GetLevelValue(int iLevel) const;
        void AddLevelValue(int iValue);
        // Brings every level's value into [lo, hi], as TableReader::Clamp does.
        void ClampLevelValues(int32_t lo, int32_t hi, const std::string& sFile,
                              const std::string& sPath);
        int GetLevelCount() const;

    private:
        std::vector<int32_t> m_listLevelValue;
    };

    static constexpr const char* kResourcePath = "data/bonusconfig";
    // The most one pick may grant, and the most reserve slots a chest may open.
    static constexpr int32_t kMaxAmount = 999;
    static constexpr int32_t kMaxChestSlots = 8;

    // Loads the bonus file. Raises DataLoadError for a missing file, a number element that is
    // not a number, or a second row with an id already loaded; rows read before stay.
    void Initialize();
    // The same over a file's text; `sResourceName` names the file in errors.
    void LoadFromText(const std::string& sText, const std::string& sResourceName);

    // Null when no row has that id.
    const BonusData* GetBonusData(int iID) const;
    // Id of the first row in load order with that magic number; -1 when none has it.
    int GetIDByMagic(int iMagic) const;
    int GetCount() const;

private:
    std::vector<std::pair<int32_t, BonusData>> m_dicBonusDatas;
};
