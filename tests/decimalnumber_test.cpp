#include <gtest/gtest.h>

#include "platform/core/DecimalNumber.h"

namespace {
using R = DecimalNumber::Result;

struct Case {
    const char* text;
    R result;
    double value;  // when Ok
};

// Only plain decimal numbers, read whole; what strtod alone would also take is refused.
const Case kCases[] = {
    {"12", R::Ok, 12},           {"-0.5", R::Ok, -0.5},       {"+1e3", R::Ok, 1000},
    {"2.5E-1", R::Ok, 0.25},     {".5", R::Ok, 0.5},          {"5.", R::Ok, 5},
    {"", R::NotANumber, 0},      {" 1", R::NotANumber, 0},    {"1 ", R::NotANumber, 0},
    {"inf", R::NotANumber, 0},   {"nan", R::NotANumber, 0},   {"0x10", R::NotANumber, 0},
    {"1e", R::NotANumber, 0},    {".", R::NotANumber, 0},     {"-", R::NotANumber, 0},
    {"1.2.3", R::NotANumber, 0}, {"1e999", R::OutOfRange, 0}, {"-1e999", R::OutOfRange, 0},
};
}  // namespace

TEST(DecimalNumberTest, ReadsWholeDecimalNumbersOnly) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        double d = -7;
        EXPECT_EQ(DecimalNumber::Parse(c.text, d), c.result);
        EXPECT_EQ(d, c.result == R::Ok ? c.value : -7) << "a refused text leaves the value";
    }
    // Floats round once, from the text, as the standard's from_chars does.
    float f = 0;
    ASSERT_EQ(DecimalNumber::Parse("0.1", f), R::Ok);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(DecimalNumber::Parse("1e39", f), R::OutOfRange);
}
