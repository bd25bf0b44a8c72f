#pragma once
#include <functional>
#include <string>

// Breaks text into lines that fit a width, the way readers of both the game's languages
// expect: Latin words stay whole (a line breaks at a space), Chinese may break between any
// two characters, but closing punctuation such as "，" or "。" never starts a line and opening
// brackets never end one. A word too long for a line is cut where it must be.
class LineBreaker {
public:
    // Width in pixels of a piece of text, as the font draws it.
    using Measure = std::function<int(const std::string&)>;

    // The text with a line break wherever a line would not fit iWidth; breaks already in
    // the text stay, and spaces at a break are dropped. Balanced, each paragraph keeps its
    // number of lines but breaks them as evenly as it can, so no word or character is left
    // alone on the last line. *pCut, when given, is set where a word had to be cut.
    static std::string Break(const std::string& sText, int iWidth, const Measure& measure,
                             bool bBalance = false, bool* pCut = nullptr);
};
