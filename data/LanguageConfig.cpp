#include "data/LanguageConfig.h"

#include <memory>

#include "data/DataLoadError.h"
#include "data/TableReader.h"
#include "data/XML.h"

namespace {
using Cell = TableReader::Cell;

struct Entry {
    std::string sKey;
    std::string sValue;
};

const TableReader::Fields<Entry> kEntryFields = {
    {"first", [](Entry& entry, const Cell& cell) { entry.sKey = cell.Text(); }},
    {"second", [](Entry& entry, const Cell& cell) { entry.sValue = cell.Text(); }},
};
}  // namespace

std::string LanguageConfig::ResourcePath(int iLangIndex) {
    return "data/language" + std::to_string(iLangIndex);
}

bool LanguageConfig::LoadLanguageFile(int iLangIndex) {
    m_dicLanguage.clear();
    const std::string sPath = ResourcePath(iLangIndex);
    return LoadFromText(TableReader::LoadText(sPath), sPath);
}

bool LanguageConfig::LoadFromText(const std::string& sText, const std::string& sResourceName) {
    m_dicLanguage.clear();
    const std::unique_ptr<XMLParse::XMLTag> root =
        XMLParse::XML::parseXmlTextTag(sText, sResourceName);
    const XMLParse::XMLTag* language = root->inside("Language");
    if (!language)
        return false;

    // Key and text carry over from one item to the next: an item without a "second" shows the
    // text of the item before it.
    Entry entry;
    int iItem = 0;
    for (const auto& item : language->insideTags) {
        if (item->name != "item")
            continue;
        const std::string sItem = TableReader::Path("Language", "item", iItem++);
        TableReader::ReadRow(*item, sResourceName, sItem, kEntryFields, entry);
        if (!m_dicLanguage.emplace(entry.sKey, entry.sValue).second) {
            throw DataLoadError(sResourceName, sItem,
                                "the key " + TableReader::Quote(entry.sKey) + " is given twice");
        }
    }
    return true;
}

std::string LanguageConfig::GetLanguageString(const std::string& sKey) const {
    const auto it = m_dicLanguage.find(sKey);
    return it == m_dicLanguage.end() ? sKey : it->second;
}

bool LanguageConfig::HasKey(const std::string& sKey) const {
    return m_dicLanguage.contains(sKey);
}
