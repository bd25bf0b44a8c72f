#include "data/BonusConfig.h"

#include <memory>

#include "data/DataLoadError.h"
#include "data/TableReader.h"
#include "data/XML.h"

namespace {
using BonusData = BonusConfig::BonusData;
using Cell = TableReader::Cell;

const TableReader::Fields<BonusData> kBonusFields = {
    {"ID", [](BonusData& row, const Cell& cell) { row.m_iID = cell.Int(); }},
    {"icon", [](BonusData& row, const Cell& cell) { row.m_sIcon = cell.Text(); }},
    {"name", [](BonusData& row, const Cell& cell) { row.m_sName = cell.Text(); }},
    {"desc", [](BonusData& row, const Cell& cell) { row.m_sDesc = cell.Text(); }},
    {"type", [](BonusData& row, const Cell& cell) { row.m_iType = cell.Int(); }},
    {"magic", [](BonusData& row, const Cell& cell) { row.m_iMagic = cell.Int(); }},
    {"levelVal",
     [](BonusData& row, const Cell& cell) {
         for (int32_t value : cell.Items())
             row.AddLevelValue(value);
     }},
};
}  // namespace

int BonusConfig::BonusData::GetLevelValue(int iLevel) const {
    if (iLevel < 0 || iLevel >= GetLevelCount())
        return -1;
    return m_listLevelValue[iLevel];
}

void BonusConfig::BonusData::AddLevelValue(int iValue) {
    m_listLevelValue.push_back(iValue);
}

int BonusConfig::BonusData::GetLevelCount() const {
    return static_cast<int>(m_listLevelValue.size());
}

void BonusConfig::Initialize() {
    LoadFromText(TableReader::LoadText(kResourcePath), kResourcePath);
}

void BonusConfig::LoadFromText(const std::string& sText, const std::string& sResourceName) {
    const std::unique_ptr<XMLParse::XMLTag> root =
        XMLParse::XML::parseXmlTextTag(sText, sResourceName);
    const XMLParse::XMLTag* table = root->inside("TQ7BonusConfig");
    if (!table)
        return;

    int iRow = 0;
    for (const auto& rowTag : table->insideTags) {
        if (rowTag->name != "TQ7BonusDatas")
            continue;
        const std::string sRow = TableReader::Path("TQ7BonusConfig", "TQ7BonusDatas", iRow++);
        BonusData row;
        TableReader::ReadRow(*rowTag, sResourceName, sRow, kBonusFields, row);
        if (GetBonusData(row.m_iID)) {
            throw DataLoadError(sResourceName, sRow,
                                "the bonus id " + std::to_string(row.m_iID) + " is given twice");
        }
        m_dicBonusDatas.emplace_back(row.m_iID, std::move(row));
    }
}

const BonusConfig::BonusData* BonusConfig::GetBonusData(int iID) const {
    for (const auto& [id, row] : m_dicBonusDatas) {
        if (id == iID)
            return &row;
    }
    return nullptr;
}

int BonusConfig::GetIDByMagic(int iMagic) const {
    for (const auto& [id, row] : m_dicBonusDatas) {
        if (row.m_iMagic == iMagic)
            return id;
    }
    return -1;
}

int BonusConfig::GetCount() const {
    return static_cast<int>(m_dicBonusDatas.size());
}
