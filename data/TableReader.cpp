/*
 * Turns a data resource into checked numbers and texts, and decides for each fault on the way
 * whether it is logged, collected or thrown. LoadText fetches the text, Parse filters its bytes
 * and builds the element tree, and FieldIndex, ReadInt and the clamping methods then work on
 * single elements and values. They report through Tell when there is something usable to go on
 * with, and through Fail when there is not. Both consult one shared pointer to the living Faults,
 * so that object has to be made before the reading starts. Code after a Fail must expect it to
 * return.
 */
#include "data/TableReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "data/DataLoadError.h"
#include "data/XML.h"
#include "platform/core/Log.h"
#include "platform/services/Resources.h"

namespace {

// Counted in bytes of the quoted content; the quotes and the dots come on top.
constexpr std::size_t kQuoteLimit = 40;

// Not owned: the Faults constructor points it at the object and the destructor clears it. While it
// is null, Tell writes to the log and Fail throws.
TableReader::Faults* g_faults = nullptr;

// " (did you mean X?)" for the known name nearest a misspelt one, when one is near enough.
std::string DidYouMean(const std::string& sName, const std::vector<std::string_view>& names) {
    // tolower is undefined for a negative char, which bytes above 0x7F can be, hence the cast.
    // Only single bytes are folded.
    auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    std::string_view best;
    size_t bestDistance = std::string::npos;
    for (std::string_view known : names) {
        // Edit distance, letters compared without case.
        std::vector<size_t> row(known.size() + 1);
        // Row zero of the distance table: reaching the first j letters of the known name from
        // nothing takes j insertions.
        for (size_t j = 0; j < row.size(); ++j)
            row[j] = j;
        for (size_t i = 1; i <= sName.size(); ++i) {
            // One row is enough because the value up and to the left, about to be overwritten, is
            // kept here.
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= known.size(); ++j) {
                const size_t up = row[j];
                row[j] =
                    std::min({row[j] + 1, row[j - 1] + 1,
                              diagonal + (lower(sName[i - 1]) == lower(known[j - 1]) ? 0 : 1)});
                diagonal = up;
            }
        }
        // Strictly less, so of two equally near names the one listed first is offered. With no
        // known names the distance stays at npos and the list is printed instead.
        if (row.back() < bestDistance) {
            bestDistance = row.back();
            best = known;
        }
    }
    // Two edits are allowed for short names and a third of the length for longer ones: a 4-letter
    // name allows 2, a 12-letter name 4.
    const size_t near = std::max<size_t>(2, sName.size() / 3);
    std::string known;
    for (std::string_view n : names)
        known += (known.empty() ? "" : ", ") + std::string(n);
    if (bestDistance <= near)
        return " (did you mean " + std::string(best) + "?)";
    return " (known here: " + known + ")";
}

}  // namespace

TableReader::Faults::Faults(At at) : m_at(at) {
    g_faults = this;
}

TableReader::Faults::~Faults() {
    g_faults = nullptr;
}

void TableReader::Tell(const DataLoadError& error) {
    if (g_faults)
        Fail(error);
    else
        Log::Warning(std::string("Data: ") + error.what());
}

void TableReader::Fail(const DataLoadError& error) {
    // With no Faults alive every error is thrown, a Mended() one included. With one alive, a
    // Mended() error is listed even under StopAtFirst; only the others stop the load there.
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
    // Text without a line break is one line, so the cut falls on the break that would start line
    // iMaxLines + 1. With a limit of 2, "a\nb\nc" is cut at index 3 and leaves "a\nb", without a
    // trailing break.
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
    // Measured after the line cut, so lines already dropped don't count, and a text over both
    // limits raises two faults.
    if (sText.size() > iMaxBytes) {
        Tell(DataLoadError(
            sFile, sPath,
            "the text is longer than " + std::to_string(iMaxBytes) + " bytes; the rest is left out",
            true));
        // The byte at `end` is the first one dropped. While it continues a character, the cut
        // moves back to that character's lead byte: "abc" and a 2-byte letter under a limit of 4
        // leaves "abc".
        size_t end = iMaxBytes;
        while (end > 0 && (static_cast<unsigned char>(sText[end]) & 0xC0) == 0x80)
            --end;
        sText.resize(end);
    }
    return sText;
}

std::string TableReader::LoadText(const std::string& sResourcePath) {
    std::optional<std::string> text = Resources::LoadText(sResourcePath);
    if (text)
        return std::move(*text);
    // The load gave no text, so from here on the work is only to find which reason to report; each
    // path throws.
    const std::string sFile = Resources::FindFile(sResourcePath, {".xml", ".txt"});
    std::error_code ec;
    if (sFile.empty())
        throw DataLoadError(sResourcePath, "", "the data file is missing");
    // On failure file_size returns the largest value, which would pass for an oversized file;
    // checking ec after the call sends that case to the general message below.
    if (std::filesystem::file_size(sFile, ec) > Resources::kMaxTextBytes && !ec)
        throw DataLoadError(
            sResourcePath, "",
            "the data file is larger than " + std::to_string(Resources::kMaxTextBytes) + " bytes");
    throw DataLoadError(sResourcePath, "", "the data file cannot be read");
}

int32_t TableReader::ReadInt(const XMLParse::XMLTag& element, const std::string& sFile,
                             const std::string& sPath) {
    // A whole number is read as one: 16777217 and 2147483647 stay themselves.
    const std::string& s = element.content;
    // from_chars takes a minus but no plus, so a leading plus is stepped over. In "+-5" it stays,
    // so that isn't accepted as a whole number.
    const size_t start = s.size() > 1 && s[0] == '+' && s[1] != '-' ? 1 : 0;
    std::int64_t whole = 0;
    const char* end = s.data() + s.size();
    // Parsed in 64 bits so that a value just past 32 bits is still seen exactly and refused by the
    // range test. In "12.5" the parse stops at the point, ptr is not at the end, and the float
    // path takes over.
    const auto [ptr, ec] = std::from_chars(s.data() + start, end, whole);
    if (!s.empty() && ptr == end && ec == std::errc() && whole >= INT32_MIN && whole <= INT32_MAX)
        return static_cast<int32_t>(whole);
    float value = 0.f;
    try {
        value = element.contentToFloat();
    } catch (const std::invalid_argument&) {
        Fail(DataLoadError(sFile, At(element, sPath), Quote(s) + " is not a number"));
        // Reached only when a living Faults goes on. The 0 is an ordinary value to the caller:
        // Cell::Int(1, 5) then clamps it to 1 and reports a second fault.
        return 0;
    } catch (const std::out_of_range&) {
        // NAN fails both comparisons below, so this case joins the out-of-range report.
        value = NAN;
    }
    // Both bounds are exact in float; the cast below is defined only inside them.
    if (!(value >= -2147483648.f && value < 2147483648.f) || ptr == end) {
        // A whole number read to its end but refused above lands here even if its float looks
        // fine: -2147483649 rounds to -2147483648 as a float and would pass the bounds, so the ptr
        // test is what catches it.
        Fail(DataLoadError(sFile, At(element, sPath), Quote(s) + " is out of range"));
        return 0;
    }
    // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    const auto truncated = static_cast<int32_t>(value);
    Tell(DataLoadError(
        sFile, At(element, sPath),
        Quote(s) + " is not a whole number; " + std::to_string(truncated) + " is used", true));
    return truncated;
}

std::string TableReader::At(const XMLParse::XMLTag& element, const std::string& sPath) {
    // Without a positive line number the path stands alone.
    return element.line > 0 ? sPath + " (line " + std::to_string(element.line) + ")" : sPath;
}

int TableReader::FieldIndex(const XMLParse::XMLTag& child, const std::string& sFile,
                            const std::string& sRowPath, const std::vector<std::string_view>& names,
                            std::vector<bool>& given, bool bOnce) {
    // A child without a name is looked up as the empty string.
    const std::string sName = child.name.value_or("");
    const auto it = std::find(names.begin(), names.end(), sName);
    const std::string sWhere = At(child, Path(sRowPath, sName));
    if (it == names.end()) {
        Tell(DataLoadError(sFile, sWhere, "an unknown element, skipped" + DidYouMean(sName, names),
                           true));
        return -1;
    }
    const size_t i = size_t(it - names.begin());
    // Tested before the mark is set, or the first occurrence would count as a repeat. The index is
    // still returned, which is how ReadRow comes to apply the later value over the earlier one.
    if (bOnce && given[i])
        Tell(DataLoadError(sFile, sWhere, sName + " is given again", true));
    given[i] = true;
    return int(i);
}

void TableReader::CheckChildren(const XMLParse::XMLTag& parent, const std::string& sFile,
                                const std::string& sPath,
                                const std::vector<std::string_view>& names, bool bOnce) {
    // Lives for this one call, so repeats are noticed within one parent and not across several.
    std::vector<bool> given(names.size(), false);
    for (const auto& child : parent.insideTags)
        FieldIndex(*child, sFile, sPath, names, given, bOnce);
}

std::unique_ptr<XMLParse::XMLTag> TableReader::Parse(std::string sText, const std::string& sFile) {
    // Left out one by one, said once each kind with the first line and the count.
    struct Bad {
        const char* what;
        int count = 0, firstLine = 0;
    } bad[] = {{"NUL bytes"}, {"control characters"}, {"bytes that are not UTF-8"}};
    std::string clean;
    clean.reserve(sText.size());
    // Advanced only by line breaks, which are always kept, so line numbers in the cleaned text
    // match those of the file.
    int line = 1;
    for (size_t i = 0; i < sText.size();) {
        const unsigned char c = static_cast<unsigned char>(sText[i]);
        // The lead byte's high bits give the character's length. A continuation byte, or a lead
        // byte of no known form, gives 0 and is invalid at once.
        const size_t n = c < 0x80           ? 1
                         : (c >> 5) == 0x6  ? 2
                         : (c >> 4) == 0xE  ? 3
                         : (c >> 3) == 0x1E ? 4
                                            : 0;
        // A character cut off by the end of the text is refused here, before the loop could index
        // past it.
        bool bValid = n > 0 && i + n <= sText.size();
        for (size_t k = 1; bValid && k < n; ++k)
            bValid = (static_cast<unsigned char>(sText[i + k]) & 0xC0) == 0x80;
        // Overlong forms and surrogates are not UTF-8 either.
        if (bValid && n == 2)
            bValid = c >= 0xC2;
        if (bValid && n == 3) {
            // For these two lead bytes the second byte decides: E0 80 would be an overlong form,
            // ED A0 starts a surrogate.
            const unsigned char d = static_cast<unsigned char>(sText[i + 1]);
            bValid = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d >= 0xA0);
        }
        if (bValid && n == 4) {
            const unsigned char d = static_cast<unsigned char>(sText[i + 1]);
            // The upper limit is U+10FFFF, encoded F4 8F BF BF, so F4 followed by 90 or more is
            // beyond it.
            bValid = c <= 0xF4 && !(c == 0xF0 && d < 0x90) && !(c == 0xF4 && d >= 0x90);
        }
        Bad* kind = !bValid                                                          ? &bad[2]
                    : c == 0                                                         ? &bad[0]
                    : (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F ? &bad[1]
                                                                                     : nullptr;
        if (kind) {
            if (kind->count++ == 0)
                kind->firstLine = line;
            // One byte is dropped, not n, so a good character right after a broken one survives:
            // E2 82 41 loses two bytes, counted as two, and keeps the "A".
            ++i;
            continue;
        }
        line += c == '\n' ? 1 : 0;
        clean.append(sText, i, n);
        i += n;
    }
    for (const Bad& b : bad)
        if (b.count > 0)
            Tell(DataLoadError(sFile, "",
                               std::to_string(b.count) + " " + b.what + " (the first on line " +
                                   std::to_string(b.firstLine) + "); they are left out",
                               true));
    std::unique_ptr<XMLParse::XMLTag> root = XMLParse::XML::parseXmlTextTag(clean, sFile);
    // The top element closes at the file's end: without its closing tag the rest is lost.
    const std::string sTop = root->name.value_or("");
    // Looks in the cleaned text, the same one the parser was given; the closing tag is then sought
    // only from this position on.
    const size_t open = clean.find("<" + sTop);
    if (!sTop.empty() && open != std::string::npos &&
        clean.find("</" + sTop + ">", open) == std::string::npos && !sTop.ends_with(".xml")) {
        Tell(DataLoadError(sFile, "",
                           std::string(kCutShort) + ": it ends on line " + std::to_string(line) +
                               " before </" + sTop + ">",
                           true));
    }
    return root;
}

std::vector<int32_t> TableReader::Cell::Items() const {
    std::vector<int32_t> values;
    int iItem = 0;
    // Reports children with other names; the loop below then passes over them silently. Repeats
    // are expected in a list, so they are not reported.
    CheckChildren(element, sFile, sPath, {"item"}, false);
    for (const auto& item : element.insideTags) {
        if (item->name != "item")
            continue;
        // iItem counts only "item" children, so after item, x, item the second number is named
        // item[2]. An unreadable item that Fail lets pass still adds a 0, which keeps the later
        // numbers at their positions.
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
    // sText[cut] exists on the first pass because the text is longer than the limit.
    while (cut > 0 && (static_cast<unsigned char>(sText[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + sText.substr(0, cut) + "...\"";
}
