#include "data/BattleConfig.h"

#include <memory>

#include "data/DataLoadError.h"
#include "data/TableReader.h"
#include "data/XML.h"
#include "platform/core/Random.h"

namespace {

// Appends the number of every "item" child of `list` to `values`.
void ReadItems(const XMLParse::XMLTag& list, const std::string& sFile, const std::string& sPath,
               std::vector<int32_t>& values) {
    int iItem = 0;
    for (const auto& item : list.insideTags) {
        if (item->name != "item")
            continue;
        values.push_back(
            TableReader::ReadInt(*item, sFile, TableReader::Path(sPath, "item", iItem++)));
    }
}

}  // namespace

int BattleConfig::WavesConfig::GetRandomDataIndex() const {
    return Random::Range(0, static_cast<int>(m_lstWaveDatas.size()));
}

void BattleConfig::Initialize() {
    LoadFromText(TableReader::LoadText(kResourcePath), kResourcePath);
}

void BattleConfig::LoadFromText(const std::string& sText, const std::string& sResourceName) {
    const std::unique_ptr<XMLParse::XMLTag> root =
        XMLParse::XML::parseXmlTextTag(sText, sResourceName);
    const XMLParse::XMLTag* waveTime = root->inside("WaveTime");
    if (!waveTime)
        return;
    int iItem = 0;
    for (const auto& item : waveTime->insideTags) {
        if (item->name != "item")
            continue;
        WavesConfig wave;
        wave.m_iID = WaveCount();
        wave.m_iTime = TableReader::ReadInt(*item, sResourceName,
                                            TableReader::Path("WaveTime", "item", iItem++));
        m_lstWavesConfig.push_back(std::move(wave));
    }

    const XMLParse::XMLTag* waveDatas = root->inside("WaveDatas");
    if (!waveDatas)
        return;
    int iEntry = 0;
    for (const auto& entryTag : waveDatas->insideTags) {
        if (entryTag->name != "WaveData")
            continue;
        const std::string sEntry = TableReader::Path("WaveDatas", "WaveData", iEntry++);
        WaveData entry;
        int32_t iWave = 0;
        std::string sWavePath = sEntry;
        for (const auto& field : entryTag->insideTags) {
            const std::string sField = TableReader::Path(sEntry, field->name.value_or(""));
            if (field->name == "ID") {
                entry.m_iID = TableReader::ReadInt(*field, sResourceName, sField);
            } else if (field->name == "WaveID") {
                iWave = TableReader::ReadInt(*field, sResourceName, sField);
                sWavePath = sField;
            } else if (field->name == "SoldierCount") {
                entry.m_iSoldierCount = TableReader::ReadInt(*field, sResourceName, sField);
            } else if (field->name == "Soldiers") {
                ReadItems(*field, sResourceName, sField, entry.m_lstSoldiers);
            } else if (field->name == "SorcererCount") {
                entry.m_iSorcererCount = TableReader::ReadInt(*field, sResourceName, sField);
            } else if (field->name == "Sorcerers") {
                ReadItems(*field, sResourceName, sField, entry.m_lstSorcerers);
            } else if (field->name == "IsCharge") {
                entry.m_bCharge = TableReader::ReadInt(*field, sResourceName, sField) != 0;
            }
        }
        if (iWave < 0 || iWave >= WaveCount()) {
            throw DataLoadError(sResourceName, sWavePath,
                                "the wave " + std::to_string(iWave) + " does not exist (" +
                                    std::to_string(WaveCount()) + " waves)");
        }
        m_lstWavesConfig[iWave].m_lstWaveDatas.push_back(std::move(entry));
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
    return m_lstWavesConfig[iWaveIndex].GetRandomDataIndex();
}

int BattleConfig::GetWaveDataCount(int iWaveIndex) const {
    if (iWaveIndex < 0 || iWaveIndex >= WaveCount())
        return 0;
    return static_cast<int>(m_lstWavesConfig[iWaveIndex].m_lstWaveDatas.size());
}

const BattleConfig::WaveData& BattleConfig::GetWaveData(int iWave, int iData) const {
    static const WaveData kNothing;
    if (iData < 0 || iData >= GetWaveDataCount(iWave))
        return kNothing;
    return m_lstWavesConfig[iWave].m_lstWaveDatas[iData];
}
