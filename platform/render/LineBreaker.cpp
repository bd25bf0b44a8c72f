/*
 * Wraps text greedily, one paragraph between line breaks at a time. Each paragraph is decoded into
 * glyphs that remember their bytes, lines are grown glyph by glyph against the caller's measure,
 * and a line that is full steps back to the nearest permitted break. Output is copied from the
 * original bytes, so even broken UTF-8 passes through unchanged.
 */
#include "platform/render/LineBreaker.h"

#include <string_view>
#include <vector>

namespace {
struct Glyph {
    char32_t cp;
    size_t begin, end;  // bytes of the text
};

// The code points of a line of UTF-8; a broken sequence counts byte by byte, so nothing is
// lost and nothing is read past the end.
std::vector<Glyph> Decode(const std::string& s, size_t begin, size_t end) {
    std::vector<Glyph> out;
    size_t i = begin;
    while (i < end) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t len = b < 0x80           ? 1
                           : (b >> 5) == 0x6  ? 2
                           : (b >> 4) == 0xE  ? 3
                           : (b >> 3) == 0x1E ? 4
                                              : 1;
        // The mask strips the length bits from the first byte: EF BC 8C starts as 0xF and gathers
        // six bits from each byte after it, giving U+FF0C.
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        // Checked before the loop, which would otherwise read beyond the end on a cut sequence.
        bool ok = i + len <= end;
        for (size_t k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        const size_t step = ok ? len : 1;
        out.push_back({ok ? cp : b, i, i + step});
        i += step;
    }
    return out;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Scripts written without spaces, where a line may break between any two characters.
bool IsIdeographic(char32_t c) {
    // The last range also holds fullwidth punctuation such as "，", so MayBreakBefore must test the
    // punctuation rules first.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

bool NeverStartsALine(char32_t c) {
    return std::u32string_view(U"，。、；：？！）》」』】〕〉”’…·％,.;:?!)]}%").find(c) !=
           std::u32string_view::npos;
}

bool NeverEndsALine(char32_t c) {
    return std::u32string_view(U"（《「『【〔〈“‘([{").find(c) != std::u32string_view::npos;
}

// Whether a line may end before glyph i.
bool MayBreakBefore(const std::vector<Glyph>& g, size_t i) {
    // Needs i of at least 1, as it looks at the glyph before.
    const char32_t before = g[i - 1].cp, at = g[i].cp;
    if (IsSpace(at))
        return true;
    if (NeverStartsALine(at) || NeverEndsALine(before))
        return false;
    return IsSpace(before) || IsIdeographic(before) || IsIdeographic(at);
}

void BreakParagraph(const std::string& s, size_t begin, size_t end, int iWidth,
                    const LineBreaker::Measure& measure, std::string& out) {
    const std::vector<Glyph> g = Decode(s, begin, end);
    auto text = [&](size_t from, size_t to) {
        return from >= to ? std::string() : s.substr(g[from].begin, g[to - 1].end - g[from].begin);
    };
    size_t start = 0;
    bool bFirst = true;
    while (start < g.size()) {
        // The longest run from start that fits.
        size_t fit = start + 1;
        // One glyph is accepted unmeasured, so even a width narrower than a character moves
        // forward. The whole run is measured each time, not a sum of glyph widths.
        while (fit < g.size() && measure(text(start, fit + 1)) <= iWidth)
            ++fit;
        size_t stop = fit;
        // If 8 glyphs of "hello world" fit, the search goes back from 8 to 6, just after the
        // space; the line becomes "hello" and the next starts at "w". With no break found, stop
        // stays at fit and the word is cut.
        if (fit < g.size()) {
            size_t b = fit;
            while (b > start && !MayBreakBefore(g, b))
                --b;
            if (b > start)
                stop = b;
        }
        size_t last = stop;
        while (last > start && IsSpace(g[last - 1].cp))
            --last;
        // Written before each line but the first, so spaces ending a paragraph add no empty line.
        if (!bFirst)
            out += '\n';
        out += text(start, last);
        bFirst = false;
        start = stop;
        while (start < g.size() && IsSpace(g[start].cp))
            ++start;
    }
}
}  // namespace

std::string LineBreaker::Break(const std::string& sText, int iWidth, const Measure& measure) {
    // No usable width means no wrapping.
    if (iWidth <= 0)
        return sText;
    std::string out;
    size_t begin = 0;
    // Runs once more after the last line break, so empty paragraphs survive: "a\n\nb" keeps both
    // breaks.
    while (true) {
        const size_t nl = sText.find('\n', begin);
        const size_t end = nl == std::string::npos ? sText.size() : nl;
        BreakParagraph(sText, begin, end, iWidth, measure, out);
        if (nl == std::string::npos)
            break;
        out += '\n';
        begin = nl + 1;
    }
    return out;
}
