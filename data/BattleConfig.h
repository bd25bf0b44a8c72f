#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The wave table: the waves in order (index = wave number), each with its alternative entries.
class BattleConfig {
public:
    // One alternative entry of a wave: what may be alive at once, and what to draw it from.
    class WaveData {
    public:
        int32_t m_iID = 0;
        // Cap on live climbing soldiers, and the SoldierKind values 0 to 5 to draw them from.
        int32_t m_iSoldierCount = 0;
        std::vector<int32_t> m_lstSoldiers;
        // Cap on live sorcerers, and the SoldierKind values 6 and 7 to draw them from.
        int32_t m_iSorcererCount = 0;
        std::vector<int32_t> m_lstSorcerers;
        // The wave opens with a charge of the first listed soldier kind.
        bool m_bCharge = false;
    };

    class WavesConfig {
    public:
        int32_t m_iID = 0;
        // Whole seconds.
        int32_t m_iTime = 0;
        std::vector<WaveData> m_lstWaveDatas;

        // A uniformly drawn entry index; 0 when there are no entries.
        int GetRandomDataIndex() const;
    };

    static constexpr const char* kResourcePath = "data/battleconfig";
    // Past these a wave would never end for a player, or crowd the tower beyond play: a value
    // above is brought down to them with a fault said.
    static constexpr int32_t kMaxWaveSeconds = 3600;
    static constexpr int32_t kMaxSoldierCount = 50;

    // Loads the wave file. Raises DataLoadError for a missing file, a number element that is not
    // a whole number, an unknown, repeated or missing element, or a WaveID that names no wave;
    // what was read before stays.
    void Initialize();
    // The same over a file's text; `sResourceName` names the file in errors.
    void LoadFromText(const std::string& sText, const std::string& sResourceName);

    int WaveCount() const;
    // -1 for an index outside the table.
    int GetWaveTime(int iWaveIndex) const;
    // -1 for an index outside the table.
    int GetRandomWaveDataIndex(int iWaveIndex) const;
    // The number of entries of the wave; 0 for an index outside the table.
    int GetWaveDataCount(int iWaveIndex) const;
    // The entry `iData` of wave `iWave`. Indexes that name no entry (a wave without entries,
    // say) answer an entry that creates nothing, so a damaged table cannot crash the spawner.
    const WaveData& GetWaveData(int iWave, int iData) const;

private:
    std::vector<WavesConfig> m_lstWavesConfig;
};
