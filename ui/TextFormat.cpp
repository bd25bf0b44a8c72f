/*
 * Expands numbered placeholders in one left-to-right pass: Format copies the literal text, parses
 * what stands between a pair of braces, and lets Render turn the chosen argument into text.
 * Replacements go straight to the output and are not scanned again, so braces inside an argument
 * stay literal.
 */
#include "ui/TextFormat.h"

#include <cstdlib>
#include <vector>

std::string TextFormat::Arg::Render(int iDigits) const {
    if (!m_bNumber)
        return m_sText;
    // Widened before abs, because the magnitude of the lowest int does not fit in an int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(m_iValue)));
    if (static_cast<int>(digits.size()) < iDigits)
        digits.insert(0, static_cast<size_t>(iDigits) - digits.size(), '0');
    // Padding counts digits only and the sign goes in front, so -5 with two digits gives "-05".
    return m_iValue < 0 ? "-" + digits : digits;
}

std::string TextFormat::Format(const std::string& sFormat, std::initializer_list<Arg> args) {
    const std::vector<Arg> list(args);
    std::string out;
    size_t i = 0;
    while (i < sFormat.size()) {
        const size_t open = sFormat.find('{', i);
        if (open == std::string::npos) {
            out.append(sFormat, i, std::string::npos);
            break;
        }
        out.append(sFormat, i, open - i);
        const size_t close = sFormat.find('}', open);
        if (close == std::string::npos) {
            out.append(sFormat, open, std::string::npos);
            break;
        }
        // "{index}" or "{index:Dn}"; anything else is copied through.
        const std::string body = sFormat.substr(open + 1, close - open - 1);
        const size_t colon = body.find(':');
        const std::string index = body.substr(0, colon);
        int iDigits = 0;
        bool bValid = !index.empty() && index.find_first_not_of("0123456789") == std::string::npos;
        if (bValid && colon != std::string::npos) {
            const std::string sPad = body.substr(colon + 1);
            bValid = sPad.size() >= 2 && (sPad[0] == 'D' || sPad[0] == 'd') &&
                     sPad.find_first_not_of("0123456789", 1) == std::string::npos;
            if (bValid)
                iDigits = std::atoi(sPad.c_str() + 1);
        }
        // A malformed placeholder takes the first index past the end, so it shares the
        // copy-through branch with a missing argument.
        const size_t n = bValid ? static_cast<size_t>(std::atoi(index.c_str())) : list.size();
        if (n < list.size())
            out += list[n].Render(iDigits);
        else
            out.append(sFormat, open, close - open + 1);
        i = close + 1;
    }
    return out;
}

// 125 seconds gives 2 and 5, shown as "2:05".
std::string TextFormat::MinutesSeconds(int iSeconds) {
    return Format("{0}:{1:D2}", {iSeconds / 60, iSeconds % 60});
}
