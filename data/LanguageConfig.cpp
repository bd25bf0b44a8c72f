/*
 * Turns a language file into a map from key to display text. LoadLanguageFile fetches the text for
 * an index and passes it to LoadFromText, which reads each item through kEntryFields into one
 * reused Entry and stores it. Lengths, line counts and pad widths are bounded during that reading,
 * so the lookups hand out stored texts as they are.
 */
#include "data/LanguageConfig.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <regex>

#include "data/DataLoadError.h"
#include "data/TableReader.h"

namespace {
using Cell = TableReader::Cell;

struct Entry {
    std::string sKey;
    std::string sValue;
};

// "{n:Dw}" with the pad width w past the largest: the width is brought down to it.
std::string ClampPadWidths(const std::string& sText, const Cell& cell) {
    static const std::regex kPad("\\{([0-9]+):([Dd])([0-9]+)\\}");
    std::string out;
    auto last = sText.cbegin();
    for (std::sregex_iterator it(sText.begin(), sText.end(), kPad), end; it != end; ++it) {
        const std::smatch& m = *it;
        const std::string sWidth = m[3].str();
        // Nine digits always fit an int32_t; longer runs skip std::stoi, which would throw on
        // overflow, and count as the largest value. So "{0:D50}" becomes "{0:D12}".
        const int32_t iWidth = sWidth.size() > 9 ? INT32_MAX : std::stoi(sWidth);
        const int32_t iUsed =
            TableReader::Clamp(iWidth, 0, LanguageConfig::kMaxPadWidth, cell.sFile, cell.sPath);
        out.append(last, m[0].first);
        out += "{" + m[1].str() + ":" + m[2].str() + std::to_string(iUsed) + "}";
        last = m[0].second;
    }
    // Adds what follows the last match, or the whole text when nothing matched.
    out.append(last, sText.cend());
    return out;
}

const TableReader::Fields<Entry> kEntryFields = {
    {"first", [](Entry& entry, const Cell& cell) { entry.sKey = cell.Text(); }},
    // A caption is drawn whole each time it shows: its length and lines are bounded.
    {"second",
     [](Entry& entry, const Cell& cell) {
         // The text is cut first, so the pad pattern is searched only in a text already within its
         // limits.
         entry.sValue = ClampPadWidths(
             TableReader::ClampText(cell.Text(), LanguageConfig::kMaxTextBytes,
                                    LanguageConfig::kMaxTextLines, cell.sFile, cell.sPath),
             cell);
     }},
};
}  // namespace

std::string LanguageConfig::ResourcePath(int iLangIndex) {
    return "data/language" + std::to_string(iLangIndex);
}

bool LanguageConfig::LoadLanguageFile(int iLangIndex) {
    // Emptied before LoadText, which can raise: after a missing file no texts of the previous
    // language remain.
    m_dicLanguage.clear();
    const std::string sPath = ResourcePath(iLangIndex);
    return LoadFromText(TableReader::LoadText(sPath), sPath);
}

bool LanguageConfig::LoadFromText(const std::string& sText, const std::string& sResourceName) {
    m_dicLanguage.clear();
    const std::unique_ptr<XMLParse::XMLTag> root = TableReader::Parse(sText, sResourceName);
    TableReader::CheckChildren(*root, sResourceName, "", {"Language"}, true);
    const XMLParse::XMLTag* language = root->inside("Language");
    if (!language)
        return false;
    TableReader::CheckChildren(*language, sResourceName, "Language", {"item"}, false);

    // Key and text carry over from one item to the next: an item without a "second" shows the
    // text of the item before it.
    Entry entry;
    // Counts only "item" tags, so the path in an error is not shifted by other elements.
    int iItem = 0;
    for (const auto& item : language->insideTags) {
        if (item->name != "item")
            continue;
        const std::string sItem = TableReader::Path("Language", "item", iItem++);
        TableReader::ReadRow(*item, sResourceName, sItem, kEntryFields, entry);
        // emplace leaves the first text in place when a key comes again.
        if (!m_dicLanguage.emplace(entry.sKey, entry.sValue).second) {
            TableReader::Fail(
                DataLoadError(sResourceName, sItem,
                              "the key " + TableReader::Quote(entry.sKey) + " is given twice"));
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
