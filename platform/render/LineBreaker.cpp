#include "platform/render/LineBreaker.h"

#include <cstdint>
#include <functional>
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

struct Line {
    size_t begin, end;  // glyphs, spaces at the break dropped
};

// Greedy lines: each takes the longest run that fits, ending where a line may end.
std::vector<Line> Lines(const std::vector<Glyph>& g, int iWidth,
                        const std::function<int(size_t, size_t)>& width, bool* pCut) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < g.size()) {
        size_t fit = start + 1;
        while (fit < g.size() && width(start, fit + 1) <= iWidth)
            ++fit;
        size_t stop = fit;
        if (fit < g.size()) {
            size_t b = fit;
            while (b > start && !MayBreakBefore(g, b))
                --b;
            if (b > start)
                stop = b;
            else if (pCut)
                *pCut = true;
        }
        size_t last = stop;
        while (last > start && IsSpace(g[last - 1].cp))
            --last;
        lines.push_back({start, last});
        start = stop;
        while (start < g.size() && IsSpace(g[start].cp))
            ++start;
    }
    return lines;
}

// The fewest lines greedy breaking needs, with the breaks chosen so the lines (the last one
// too) fall as evenly short of the width as they can: no word or character is left alone at
// the end. A word too wide for a line keeps the greedy cut.
std::vector<Line> BalancedLines(const std::vector<Glyph>& g, int iWidth,
                                const std::function<int(size_t, size_t)>& width, bool* pCut) {
    std::vector<Line> greedy = Lines(g, iWidth, width, pCut);
    for (const Line& l : greedy)
        if (l.end < g.size() && !MayBreakBefore(g, l.end))
            return greedy;
    if (greedy.size() < 2)
        return greedy;
    // Where lines may start: the text's start and after each break, spaces skipped.
    std::vector<size_t> starts{0};
    for (size_t i = 1; i < g.size(); ++i)
        if (!IsSpace(g[i].cp) && (IsSpace(g[i - 1].cp) || MayBreakBefore(g, i)))
            starts.push_back(i);
    auto lineEnd = [&](size_t from, size_t to) {
        while (to > from && IsSpace(g[to - 1].cp))
            --to;
        return to;
    };
    // best[k]: lines and cost of the text before starts[k] (or the whole text, at the end).
    struct Best {
        size_t lines = SIZE_MAX;
        double cost = 0;
        size_t from = 0;
    };
    const size_t k = starts.size();
    std::vector<Best> best(k + 1);
    best[0] = {0, 0, 0};
    for (size_t j = 1; j <= k; ++j) {
        const size_t to = j == k ? g.size() : starts[j];
        for (size_t i = 0; i < j; ++i) {
            if (best[i].lines == SIZE_MAX)
                continue;
            const size_t end = lineEnd(starts[i], to);
            const int w = width(starts[i], end);
            if (w > iWidth)
                continue;
            const double slack = iWidth - w;
            const Best b{best[i].lines + 1, best[i].cost + slack * slack, i};
            if (b.lines < best[j].lines || (b.lines == best[j].lines && b.cost < best[j].cost))
                best[j] = b;
        }
    }
    if (best[k].lines != greedy.size())
        return greedy;
    std::vector<Line> lines;
    for (size_t j = k; j > 0; j = best[j].from) {
        const size_t to = j == k ? g.size() : starts[j];
        lines.insert(lines.begin(), Line{starts[best[j].from], lineEnd(starts[best[j].from], to)});
    }
    return lines;
}

void BreakParagraph(const std::string& s, size_t begin, size_t end, int iWidth, bool bBalance,
                    const LineBreaker::Measure& measure, std::string& out, bool* pCut) {
    const std::vector<Glyph> g = Decode(s, begin, end);
    auto text = [&](size_t from, size_t to) {
        return from >= to ? std::string() : s.substr(g[from].begin, g[to - 1].end - g[from].begin);
    };
    const std::function<int(size_t, size_t)> width = [&](size_t from, size_t to) {
        return measure(text(from, to));
    };
    bool bFirst = true;
    for (const Line& l :
         bBalance ? BalancedLines(g, iWidth, width, pCut) : Lines(g, iWidth, width, pCut)) {
        if (!bFirst)
            out += '\n';
        out += text(l.begin, l.end);
        bFirst = false;
    }
}
}  // namespace

std::string LineBreaker::Break(const std::string& sText, int iWidth, const Measure& measure,
                               bool bBalance, bool* pCut) {
    if (iWidth <= 0)
        return sText;
    std::string out;
    size_t begin = 0;
    while (true) {
        const size_t nl = sText.find('\n', begin);
        const size_t end = nl == std::string::npos ? sText.size() : nl;
        BreakParagraph(sText, begin, end, iWidth, bBalance, measure, out, pCut);
        if (nl == std::string::npos)
            break;
        out += '\n';
        begin = nl + 1;
    }
    return out;
}
