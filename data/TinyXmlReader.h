#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/XMLAttribute.h"

namespace XMLParse {

// A forward tokenizer that finds tags by searching for angle brackets. It is lenient by design:
// whatever the text, it reads what it can and never looks outside the text.
class TinyXmlReader {
public:
    explicit TinyXmlReader(std::string text);

    // Reads the next tag into the public fields; false when no further complete tag follows.
    bool Read();
    // As Read(), and false also at a closing or self-closing tag named `endingTag`.
    bool Read(const std::string& endingTag);
    // Fills `attributes` from a tag's attribute text; answers whether the tag is self-closing.
    bool processAttributes(const std::string& s);

    // White space trimmed from both ends, Unicode spaces in UTF-8 included.
    static std::string Trim(std::string_view s);

    std::string tagName;
    bool isOpeningTag = false;
    bool isShortTag = false;
    std::string content;
    std::vector<XMLAttribute> attributes;
    int tagLine = 1;  // the line the tag read last starts on, from 1

private:
    int IndexOf(char c, int i) const;

    std::string xmlString;
    int idx = 0;
    bool ignoreComment = true;
    int lineAt = 0;  // the lines are counted up to here
};

}  // namespace XMLParse
