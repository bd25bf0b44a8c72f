#include "data/TinyXmlReader.h"

#include <climits>
#include <cstddef>

namespace XMLParse {

namespace {

// The white space that the text trimming removes: the ASCII controls tab to carriage return,
// the space, and the Unicode spaces and separators, as UTF-8 byte sequences.
constexpr std::string_view kWideSpaces[] = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Length of the white space that starts the text, 0 when none does.
std::size_t LeadingSpace(std::string_view s) {
    if (s.empty())
        return 0;
    if (IsAsciiSpace(s.front()))
        return 1;
    for (std::string_view space : kWideSpaces) {
        if (s.starts_with(space))
            return space.size();
    }
    return 0;
}

// Length of the white space that ends the text, 0 when none does.
std::size_t TrailingSpace(std::string_view s) {
    if (s.empty())
        return 0;
    if (IsAsciiSpace(s.back()))
        return 1;
    for (std::string_view space : kWideSpaces) {
        if (s.ends_with(space))
            return space.size();
    }
    return 0;
}

}  // namespace

TinyXmlReader::TinyXmlReader(std::string text) : xmlString(std::move(text)) {
    // Positions are 32-bit; a longer text is read up to the last position they can hold.
    if (xmlString.size() > static_cast<std::size_t>(INT_MAX))
        xmlString.resize(static_cast<std::size_t>(INT_MAX));
}

std::string TinyXmlReader::Trim(std::string_view s) {
    for (std::size_t n = LeadingSpace(s); n > 0; n = LeadingSpace(s))
        s.remove_prefix(n);
    for (std::size_t n = TrailingSpace(s); n > 0; n = TrailingSpace(s))
        s.remove_suffix(n);
    return std::string(s);
}

int TinyXmlReader::IndexOf(char c, int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= xmlString.size())
        return -1;
    const std::size_t found = xmlString.find(c, static_cast<std::size_t>(i));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

bool TinyXmlReader::Read() {
    while (true) {
        if (idx >= 0)
            idx = IndexOf('<', idx);
        if (idx < 0)
            return false;
        ++idx;
        // Declarations and comments: only their "<" is skipped, the search goes on from here.
        const bool atText = static_cast<std::size_t>(idx) < xmlString.size();
        if (ignoreComment && atText && (xmlString[idx] == '?' || xmlString[idx] == '!'))
            continue;
        break;
    }

    // Counted from where the last count stopped: each byte once over the whole text.
    for (; lineAt < idx; ++lineAt)
        tagLine += xmlString[static_cast<std::size_t>(lineAt)] == '\n' ? 1 : 0;
    const int a = IndexOf('>', idx);
    isShortTag = false;
    attributes = {};
    if (a == -1)
        return false;

    // Only the space character ends a name; a tab or a line break becomes part of it. A space
    // after the ">" would not count, so the search stops there (and stays linear in the text).
    const std::size_t space = std::string_view(xmlString).substr(0, a).find(' ', idx);
    const int e = space == std::string_view::npos ? a : static_cast<int>(space);
    if (a - e >= 2)
        isShortTag = processAttributes(xmlString.substr(e + 1, a - e - 1));

    tagName = xmlString.substr(idx, e - idx);
    idx = a;

    if (tagName.starts_with('/')) {
        isOpeningTag = false;
        tagName.erase(0, 1);
    } else if (isShortTag) {
        isOpeningTag = false;
    } else {
        isOpeningTag = true;
        const int c = IndexOf('<', idx + 1);
        if (c == -1)
            return false;
        content = Trim(std::string_view(xmlString).substr(idx + 1, c - idx - 1));
    }
    return true;
}

bool TinyXmlReader::Read(const std::string& endingTag) {
    const bool read = Read();
    return read && !((!isOpeningTag) && tagName == endingTag);
}

bool TinyXmlReader::processAttributes(const std::string& s) {
    const std::string text = Trim(s);
    if (text.empty())
        return false;

    std::vector<std::string_view> pieces;
    std::string_view rest(text);
    for (std::size_t cut = rest.find(' '); cut != std::string_view::npos; cut = rest.find(' ')) {
        pieces.push_back(rest.substr(0, cut));
        rest.remove_prefix(cut + 1);
    }
    pieces.push_back(rest);

    bool selfClosing = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        if (piece == "/") {
            selfClosing = i + 1 == pieces.size();
            continue;
        }
        std::size_t cut = piece.find('=');
        if (cut == std::string_view::npos)
            cut = piece.find(':');
        if (cut == std::string_view::npos)
            attributes.emplace_back(std::string(piece));
        else
            attributes.emplace_back(std::string(piece.substr(0, cut)),
                                    std::string(piece.substr(cut + 1)));
    }
    return selfClosing;
}

}  // namespace XMLParse
