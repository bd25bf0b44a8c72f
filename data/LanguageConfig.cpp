#include "data/LanguageConfig.h"

#include <memory>

#include "data/DataLoadError.h"
#include "data/TableReader.h"
#include "data/XML.h"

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
    std::string sKey;
    std::string sValue;
    int iItem = 0;
    for (const auto& item : language->insideTags) {
        if (item->name != "item")
            continue;
        for (const auto& field : item->insideTags) {
            if (field->name == "first")
                sKey = field->content;
            else if (field->name == "second")
                sValue = field->content;
        }
        if (!m_dicLanguage.emplace(sKey, sValue).second) {
            throw DataLoadError(sResourceName, TableReader::Path("Language", "item", iItem),
                                "the key " + TableReader::Quote(sKey) + " is given twice");
        }
        ++iItem;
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
