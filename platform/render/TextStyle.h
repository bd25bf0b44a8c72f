#pragma once
#include "platform/core/MathTypes.h"

// Where text sits in its rectangle: vertical (upper, middle, lower) by horizontal.
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// How a block of text is drawn. Sizes are in screen pixels.
struct TextStyle {
    int iPixelSize = 28;
    Color color = Color::black();
    TextAlign alignment = TextAlign::UpperLeft;
    bool bWrap = true;               // break lines to fit the rectangle's width
    bool bBalance = false;           // wrapped lines made even, no lone last word
    Color outline = Color::clear();  // drawn around the glyphs when its alpha is above 0
    int iOutlinePixels = 2;
    bool operator==(const TextStyle&) const = default;
};
