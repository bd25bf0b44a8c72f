#include "data/BonusConfig.h"

#include <memory>

#include "data/DataLoadError.h"
#include "data/TableReader.h"
#include "data/XML.h"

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
        for (const auto& field : rowTag->insideTags) {
            const std::string sField = TableReader::Path(sRow, field->name.value_or(""));
            if (field->name == "ID") {
                row.m_iID = TableReader::ReadInt(*field, sResourceName, sField);
            } else if (field->name == "icon") {
                row.m_sIcon = field->content;
            } else if (field->name == "name") {
                row.m_sName = field->content;
            } else if (field->name == "desc") {
                row.m_sDesc = field->content;
            } else if (field->name == "type") {
                row.m_iType = TableReader::ReadInt(*field, sResourceName, sField);
            } else if (field->name == "magic") {
                row.m_iMagic = TableReader::ReadInt(*field, sResourceName, sField);
            } else if (field->name == "levelVal") {
                int iItem = 0;
                for (const auto& item : field->insideTags) {
                    if (item->name != "item")
                        continue;
                    row.AddLevelValue(TableReader::ReadInt(
                        *item, sResourceName, TableReader::Path(sField, "item", iItem++)));
                }
            }
        }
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
