/*
 * Loads data texts, reads numbers out of elements, keeps values within given limits and reports
 * what was refused or mended. The reports share one file-wide pointer, g_faults, which is set
 * while a Faults lives. A mended value is reported through Tell, which falls back to the log; an
 * unusable one goes straight to Fail, which throws or records it. Code after a call to Fail
 * therefore runs only in the recording case and needs a fallback result, such as the 0 from
 * ReadInt.
 */
#include "data/TableReader.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "data/DataLoadError.h"
#include "platform/core/Log.h"
#include "platform/services/Resources.h"

namespace {

constexpr std::size_t kQuoteLimit = 40;

// Not owned: it holds the address of the living Faults, which must stay where it was built.
TableReader::Faults* g_faults = nullptr;

// Where a mended value is told: the living Faults, else the log.
void Tell(const DataLoadError& error) {
    if (g_faults)
        TableReader::Fail(error);
    else
        Log::Warning(std::string("Data: ") + error.what());
}

}  // namespace

TableReader::Faults::Faults(At at) : m_at(at) {
    g_faults = this;
}

TableReader::Faults::~Faults() {
    g_faults = nullptr;
}

// Without a living Faults even a mended error is thrown, so mended values have to go through Tell.
void TableReader::Fail(const DataLoadError& error) {
    if (!g_faults || (!error.Mended() && g_faults->m_at == Faults::At::StopAtFirst))
        throw error;
    g_faults->m_list.push_back(error);
}

int32_t TableReader::Clamp(int32_t iValue, int32_t lo, int32_t hi, const std::string& sFile,
                           const std::string& sPath) {
    if (iValue >= lo && iValue <= hi)
        return iValue;
    const int32_t iUsed = iValue < lo ? lo : hi;
    Tell(DataLoadError(sFile, sPath,
                       std::to_string(iValue) + " is outside " + std::to_string(lo) + " to " +
                           std::to_string(hi) + "; " + std::to_string(iUsed) + " is used",
                       true));
    return iUsed;
}

std::string TableReader::ClampText(std::string sText, size_t iMaxBytes, int iMaxLines,
                                   const std::string& sFile, const std::string& sPath) {
    // Starts at 1 because a text without a line break is one line. With iMaxLines 2, "a\nb\nc" is
    // cut at its second break and becomes "a\nb".
    int iLines = 1;
    size_t cut = std::string::npos;
    for (size_t i = 0; i < sText.size() && cut == std::string::npos; ++i)
        if (sText[i] == '\n' && ++iLines > iMaxLines)
            cut = i;
    if (cut != std::string::npos) {
        Tell(DataLoadError(
            sFile, sPath,
            "the text has more than " + std::to_string(iMaxLines) + " lines; the rest is left out",
            true));
        sText.resize(cut);
    }
    // Measured after the line cut, so one text can be reported twice.
    if (sText.size() > iMaxBytes) {
        Tell(DataLoadError(
            sFile, sPath,
            "the text is longer than " + std::to_string(iMaxBytes) + " bytes; the rest is left out",
            true));
        // sText[end] is the first byte to be dropped. If it continues a character, the start of
        // that character must go as well: "aé" (3 bytes) with a limit of 2 becomes "a".
        size_t end = iMaxBytes;
        while (end > 0 && (static_cast<unsigned char>(sText[end]) & 0xC0) == 0x80)
            --end;
        sText.resize(end);
    }
    return sText;
}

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
        Fail(DataLoadError(sFile, sPath, Quote(element.content) + " is not a number"));
        return 0;
    } catch (const std::out_of_range&) {
        // NaN fails both comparisons below, so this case is reported there as out of range.
        value = NAN;
    }
    // Both bounds are exact in float; the cast below is defined only inside them.
    if (!(value >= -2147483648.f && value < 2147483648.f)) {
        Fail(DataLoadError(sFile, sPath, Quote(element.content) + " is out of range"));
        return 0;
    }
    return static_cast<int32_t>(value);
}

std::vector<int32_t> TableReader::Cell::Items() const {
    std::vector<int32_t> values;
    int iItem = 0;
    for (const auto& item : element.insideTags) {
        if (item->name != "item")
            continue;
        // iItem counts only "item" children, so the second one is item[2] whatever stands between.
        // A faulty item that Fail records still adds a 0, which keeps later items at their
        // positions.
        values.push_back(ReadInt(*item, sFile, Path(sPath, "item", iItem++)));
    }
    return values;
}

std::string TableReader::Path(const std::string& sParent, const std::string& sName, int iIndex) {
    return Path(sParent, sName) + "[" + std::to_string(iIndex + 1) + "]";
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
