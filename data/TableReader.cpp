#include "data/TableReader.h"

#include <optional>
#include <stdexcept>

#include "data/DataLoadError.h"
#include "platform/services/Resources.h"

namespace {

constexpr std::size_t kQuoteLimit = 40;

}  // namespace

std::string TableReader::LoadText(const std::string& sResourcePath) {
    std::optional<std::string> text = Resources::LoadText(sResourcePath);
    if (!text)
        throw DataLoadError(sResourcePath, "", "the data file is missing");
    return std::move(*text);
}

int32_t TableReader::ReadInt(const XMLParse::XMLTag& element, const std::string& sFile,
                             const std::string& sPath) {
    float value = 0.f;
    try {
        value = element.contentToFloat();
    } catch (const std::invalid_argument&) {
        throw DataLoadError(sFile, sPath, Quote(element.content) + " is not a number");
    } catch (const std::out_of_range&) {
        throw DataLoadError(sFile, sPath, Quote(element.content) + " is out of range");
    }
    // Both bounds are exact in float; the cast below is defined only inside them.
    if (!(value >= -2147483648.f && value < 2147483648.f))
        throw DataLoadError(sFile, sPath, Quote(element.content) + " is out of range");
    return static_cast<int32_t>(value);
}

std::vector<int32_t> TableReader::Cell::Items() const {
    std::vector<int32_t> values;
    int iItem = 0;
    for (const auto& item : element.insideTags) {
        if (item->name != "item")
            continue;
        values.push_back(ReadInt(*item, sFile, Path(sPath, "item", iItem++)));
    }
    return values;
}

std::string TableReader::Path(const std::string& sParent, const std::string& sName, int iIndex) {
    return Path(sParent, sName) + "[" + std::to_string(iIndex) + "]";
}

std::string TableReader::Path(const std::string& sParent, const std::string& sName) {
    return sParent.empty() ? sName : sParent + "/" + sName;
}

std::string TableReader::Quote(const std::string& sText) {
    if (sText.size() <= kQuoteLimit)
        return "\"" + sText + "\"";
    // Cut before a UTF-8 continuation byte never splits a character.
    std::size_t cut = kQuoteLimit;
    while (cut > 0 && (static_cast<unsigned char>(sText[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + sText.substr(0, cut) + "...\"";
}
