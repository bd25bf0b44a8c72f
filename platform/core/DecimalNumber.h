#pragma once
#include <string_view>

// Reads a whole text as a decimal number ("12", "-0.5", "+1e3"): no spaces, and no "inf",
// "nan" or hexadecimal. The standard library's floating-point from_chars is missing from
// the browser toolchain's library, so this reads through strtod/strtof, which round the
// same way in the C locale the game runs in.
class DecimalNumber {
public:
    enum class Result { Ok, NotANumber, OutOfRange };
    static Result Parse(std::string_view text, double& value);
    static Result Parse(std::string_view text, float& value);
};
