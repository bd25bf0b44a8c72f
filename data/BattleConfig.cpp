/*
 * Reads the wave table from XML: WaveTime creates the waves in file order, then each WaveData row
 * joins the wave its WaveID names. That order matters, because a row is checked against the waves
 * that already exist. The field table maps element names to small setters that fill an EntryRow,
 * while TableReader does the parsing. The getters check their indexes and answer -1, 0 or an empty
 * entry for one outside the table.
 */
#include "data/BattleConfig.h"

#include <climits>
#include <memory>

#include "data/DataLoadError.h"
#include "data/TableReader.h"
#include "platform/core/Random.h"

namespace {
using Cell = TableReader::Cell;

// A wave entry as read, with the wave it belongs to and where that was said.
struct EntryRow {
    BattleConfig::WaveData entry;
    int32_t iWave = 0;
    std::string sWavePath;
};

// Adds the items behind those already in the list instead of replacing them.
void Append(std::vector<int32_t>& values, const Cell& cell) {
    const std::vector<int32_t> items = cell.Items();
    values.insert(values.end(), items.begin(), items.end());
}

const TableReader::Fields<EntryRow> kEntryFields = {
    {"ID", [](EntryRow& row, const Cell& cell) { row.entry.m_iID = cell.Int(); }},
    {"WaveID",
     [](EntryRow& row, const Cell& cell) {
         row.iWave = cell.Int();
         // Kept so that an unknown wave is reported at the WaveID element itself and not at the
         // whole row.
         row.sWavePath = cell.sPath;
     },
     true},
    {"SoldierCount",
     [](EntryRow& row, const Cell& cell) {
         // INT32_MIN leaves the lower end open, so only the upper limit is enforced here.
         row.entry.m_iSoldierCount = cell.Int(INT32_MIN, BattleConfig::kMaxSoldierCount);
     },
     true},
    {"Soldiers", [](EntryRow& row, const Cell& cell) { Append(row.entry.m_lstSoldiers, cell); }},
    {"SorcererCount",
     [](EntryRow& row, const Cell& cell) { row.entry.m_iSorcererCount = cell.Int(); }},
    {"Sorcerers", [](EntryRow& row, const Cell& cell) { Append(row.entry.m_lstSorcerers, cell); }},
    {"IsCharge",
     [](EntryRow& row, const Cell& cell) {
         const int32_t iCharge = cell.Int();
         // A value such as 2 is reported but still counts as a charge, since the test below is for
         // anything but 0.
         if (iCharge != 0 && iCharge != 1)
             TableReader::Tell(DataLoadError(cell.sFile, TableReader::At(cell.element, cell.sPath),
                                             std::to_string(iCharge) + " is not 0 or 1; read as 1",
                                             true));
         row.entry.m_bCharge = iCharge != 0;
     }},
};
}  // namespace

int BattleConfig::WavesConfig::GetRandomDataIndex() const {
    // The upper bound is the entry count, one past the last index: 3 entries give 0, 1 or 2.
    return Random::Range(0, static_cast<int>(m_lstWaveDatas.size()));
}

void BattleConfig::Initialize() {
    LoadFromText(TableReader::LoadText(kResourcePath), kResourcePath);
}

void BattleConfig::LoadFromText(const std::string& sText, const std::string& sResourceName) {
    const std::unique_ptr<XMLParse::XMLTag> root = TableReader::Parse(sText, sResourceName);
    TableReader::CheckChildren(*root, sResourceName, "", {"WaveTime", "WaveDatas"}, true);
    const XMLParse::XMLTag* waveTime = root->inside("WaveTime");
    // Without wave times there are no waves for the WaveData rows to join, so loading ends here.
    if (!waveTime)
        return;
    TableReader::CheckChildren(*waveTime, sResourceName, "WaveTime", {"item"}, false);
    int iItem = 0;
    for (const auto& item : waveTime->insideTags) {
        if (item->name != "item")
            continue;
        WavesConfig wave;
        // Taken before the push below, so the ID equals the wave's index: the first wave gets 0.
        wave.m_iID = WaveCount();
        const std::string sItem = TableReader::Path("WaveTime", "item", iItem++);
        wave.m_iTime =
            TableReader::Clamp(TableReader::ReadInt(*item, sResourceName, sItem), INT32_MIN,
                               kMaxWaveSeconds, sResourceName, TableReader::At(*item, sItem));
        m_lstWavesConfig.push_back(std::move(wave));
    }

    const XMLParse::XMLTag* waveDatas = root->inside("WaveDatas");
    if (!waveDatas)
        return;
    TableReader::CheckChildren(*waveDatas, sResourceName, "WaveDatas", {"WaveData"}, false);
    int iEntry = 0;
    for (const auto& entryTag : waveDatas->insideTags) {
        if (entryTag->name != "WaveData")
            continue;
        const std::string sEntry = TableReader::Path("WaveDatas", "WaveData", iEntry++);
        EntryRow row;
        // A starting value for error messages; the WaveID setter replaces it with the more exact
        // path.
        row.sWavePath = sEntry;
        TableReader::ReadRow(*entryTag, sResourceName, sEntry, kEntryFields, row);
        // With 10 waves, 0 to 9 pass. Should Fail return, the continue keeps the bad number from
        // being used as an index below.
        if (row.iWave < 0 || row.iWave >= WaveCount()) {
            TableReader::Fail(DataLoadError(sResourceName, row.sWavePath,
                                            "the wave " + std::to_string(row.iWave) +
                                                " does not exist (" + std::to_string(WaveCount()) +
                                                " waves)"));
            continue;
        }
        m_lstWavesConfig[row.iWave].m_lstWaveDatas.push_back(std::move(row.entry));
    }
}

int BattleConfig::WaveCount() const {
    return static_cast<int>(m_lstWavesConfig.size());
}

int BattleConfig::GetWaveTime(int iWaveIndex) const {
    if (iWaveIndex < 0 || iWaveIndex >= WaveCount())
        return -1;
    return m_lstWavesConfig[iWaveIndex].m_iTime;
}

int BattleConfig::GetRandomWaveDataIndex(int iWaveIndex) const {
    if (iWaveIndex < 0 || iWaveIndex >= WaveCount())
        return -1;
    // A wave without entries gives 0 here, which GetWaveData then answers with its empty entry.
    return m_lstWavesConfig[iWaveIndex].GetRandomDataIndex();
}

int BattleConfig::GetWaveDataCount(int iWaveIndex) const {
    if (iWaveIndex < 0 || iWaveIndex >= WaveCount())
        return 0;
    return static_cast<int>(m_lstWavesConfig[iWaveIndex].m_lstWaveDatas.size());
}

const BattleConfig::WaveData& BattleConfig::GetWaveData(int iWave, int iData) const {
    // Static, so the returned reference stays valid after the call. Its counts are 0 and its lists
    // empty.
    static const WaveData kNothing;
    // GetWaveDataCount answers 0 for a wave outside the table, so this one test covers both
    // indexes.
    if (iData < 0 || iData >= GetWaveDataCount(iWave))
        return kNothing;
    return m_lstWavesConfig[iWave].m_lstWaveDatas[iData];
}
