/*
 * Checks the shape of the text by hand, then lets the C library do the conversion and judges its
 * outcome. The output value is written only on Ok, so a caller's default survives a failed read.
 */
#include "platform/core/DecimalNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
// Digits with at most one sign, point and exponent: what strtod would read beyond that
// (spaces, words, hexadecimal) is not a decimal number.
bool LooksDecimal(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool bDigits = false, bPoint = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            bDigits = true;
        else if (s[i] == '.' && !bPoint)
            bPoint = true;
        else
            break;
    }
    // Refuses "", "-" and ".", while "5." and ".5" pass.
    if (!bDigits)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        // An exponent mark needs digits after it, so "1e" and "1e+" fail.
        if (i == start)
            return false;
    }
    return i == s.size();
}

template <typename T, typename Read>
DecimalNumber::Result ParseWith(std::string_view text, T& value, Read read) {
    if (!LooksDecimal(text))
        return DecimalNumber::Result::NotANumber;
    // A string_view need not end in a null character, which the C functions rely on.
    const std::string s(text);
    errno = 0;
    char* end = nullptr;
    const T v = read(s.c_str(), &end);
    if (end != s.c_str() + s.size())
        return DecimalNumber::Result::NotANumber;
    // ERANGE may also be set for tiny results that are still usable, so only an overflow to
    // infinity ("1e999") or a collapse to zero ("1e-999") is refused.
    if (errno == ERANGE && (std::isinf(v) || v == T(0)))
        return DecimalNumber::Result::OutOfRange;
    value = v;
    return DecimalNumber::Result::Ok;
}
}  // namespace

DecimalNumber::Result DecimalNumber::Parse(std::string_view text, double& value) {
    return ParseWith(text, value, [](const char* s, char** end) { return std::strtod(s, end); });
}

DecimalNumber::Result DecimalNumber::Parse(std::string_view text, float& value) {
    return ParseWith(text, value, [](const char* s, char** end) { return std::strtof(s, end); });
}
