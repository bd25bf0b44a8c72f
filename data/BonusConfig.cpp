/*
 * Loads the bonus table from XML and finds rows by id or by magic value. Each row element is read
 * into a BonusData through the field table, checked for a repeated id and stored in file order.
 * Level values are limited twice: each one as it is read, then a chest's again once the whole row,
 * and with it the magic value, is known. Lookups walk the rows from the front and answer null or
 * -1 when nothing matches.
 */
#include "data/BonusConfig.h"

#include <memory>

#include "data/DataLoadError.h"
#include "data/TableReader.h"
#include "kinds/BonusType.h"

namespace {
using BonusData = BonusConfig::BonusData;
using Cell = TableReader::Cell;

const TableReader::Fields<BonusData> kBonusFields = {
    {"ID", [](BonusData& row, const Cell& cell) { row.m_iID = cell.Int(); }, true},
    {"icon", [](BonusData& row, const Cell& cell) { row.m_sIcon = cell.Text(); }},
    {"name", [](BonusData& row, const Cell& cell) { row.m_sName = cell.Text(); }},
    {"desc", [](BonusData& row, const Cell& cell) { row.m_sDesc = cell.Text(); }},
    {"type", [](BonusData& row, const Cell& cell) { row.m_iType = cell.Int(); }, true},
    {"magic", [](BonusData& row, const Cell& cell) { row.m_iMagic = cell.Int(); }, true},
    // -1 withholds a weapon; past kMaxAmount a pick would overflow the counts it adds to.
    {"levelVal",
     [](BonusData& row, const Cell& cell) {
         // Counts the items so that a value out of range is reported at its own place in the list.
         int iItem = 0;
         for (int32_t value : cell.Items())
             row.AddLevelValue(TableReader::Clamp(value, -1, BonusConfig::kMaxAmount, cell.sFile,
                                                  TableReader::Path(cell.sPath, "item", iItem++)));
     }},
};
}  // namespace

int BonusConfig::BonusData::GetLevelValue(int iLevel) const {
    // Levels count from 0: with the values 5, 8 and 12, level 2 gives 12 and level 3 gives -1.
    // That is the same number that withholds a weapon.
    if (iLevel < 0 || iLevel >= GetLevelCount())
        return -1;
    return m_listLevelValue[iLevel];
}

void BonusConfig::BonusData::AddLevelValue(int iValue) {
    m_listLevelValue.push_back(iValue);
}

void BonusConfig::BonusData::ClampLevelValues(int32_t lo, int32_t hi, const std::string& sFile,
                                              const std::string& sPath) {
    // Limits the values in place, so their number and order stay. For a chest the lower limit is
    // 0, which turns a -1 accepted by the field reader into 0.
    for (size_t i = 0; i < m_listLevelValue.size(); ++i)
        m_listLevelValue[i] = TableReader::Clamp(m_listLevelValue[i], lo, hi, sFile,
                                                 TableReader::Path(sPath, "item", int(i)));
}

int BonusConfig::BonusData::GetLevelCount() const {
    return static_cast<int>(m_listLevelValue.size());
}

void BonusConfig::Initialize() {
    LoadFromText(TableReader::LoadText(kResourcePath), kResourcePath);
}

void BonusConfig::LoadFromText(const std::string& sText, const std::string& sResourceName) {
    const std::unique_ptr<XMLParse::XMLTag> root = TableReader::Parse(sText, sResourceName);
    TableReader::CheckChildren(*root, sResourceName, "", {"TQ7BonusConfig"}, true);
    const XMLParse::XMLTag* table = root->inside("TQ7BonusConfig");
    if (!table)
        return;
    TableReader::CheckChildren(*table, sResourceName, "TQ7BonusConfig", {"TQ7BonusDatas"}, false);

    // Counts row elements only, so other tags do not shift the row numbers in error paths.
    int iRow = 0;
    for (const auto& rowTag : table->insideTags) {
        if (rowTag->name != "TQ7BonusDatas")
            continue;
        const std::string sRow = TableReader::Path("TQ7BonusConfig", "TQ7BonusDatas", iRow++);
        BonusData row;
        TableReader::ReadRow(*rowTag, sResourceName, sRow, kBonusFields, row);
        // Checked before storing, so the first row with an id is the one kept.
        if (GetBonusData(row.m_iID)) {
            TableReader::Fail(
                DataLoadError(sResourceName, sRow,
                              "the bonus id " + std::to_string(row.m_iID) + " is given twice"));
            continue;
        }
        // A chest's value is the number of reserve slots: each one is drawn and kept.
        if (row.m_iMagic == static_cast<int>(BonusType::Skill_Chest))
            row.ClampLevelValues(0, kMaxChestSlots, sResourceName, sRow + "/levelVal");
        // The id is stored beside the row as the key that GetBonusData compares.
        m_dicBonusDatas.emplace_back(row.m_iID, std::move(row));
    }
}

// The result points into the table, so it should not be held while more rows are loaded.
const BonusConfig::BonusData* BonusConfig::GetBonusData(int iID) const {
    for (const auto& [id, row] : m_dicBonusDatas) {
        if (id == iID)
            return &row;
    }
    return nullptr;
}

int BonusConfig::GetIDByMagic(int iMagic) const {
    // Loading does not reject a repeated magic value; the first such row in the file wins.
    for (const auto& [id, row] : m_dicBonusDatas) {
        if (row.m_iMagic == iMagic)
            return id;
    }
    return -1;
}

int BonusConfig::GetCount() const {
    return static_cast<int>(m_dicBonusDatas.size());
}
