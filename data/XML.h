#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/TinyXmlReader.h"
#include "data/XMLTag.h"

namespace XMLParse {

// Builds trees of tags from text. Lenient: malformed text gives a best-effort tree and no
// report.
class XML {
public:
    XML() = delete;

    static std::vector<std::unique_ptr<XMLTag>> parseXmlList(const std::string& x,
                                                             bool sortInside = false);
    // The single top-level element, or a tag named "string" holding all of them.
    static std::unique_ptr<XMLTag> parseAsXML(const std::string& x, bool sortInside = false);
    // The element of the first tag when it is an opening tag, else an empty tag.
    static std::unique_ptr<XMLTag> parseXmlString(const std::string& x, bool sortInside = false);
    // Null when the text resource at `filePath` (no extension) does not exist.
    static std::optional<std::vector<std::unique_ptr<XMLTag>>> parseXmlResource(
        const std::string& filePath, bool sortInside = false);
    // Null when the resource does not exist; else as parseXmlTextTag over its text.
    static std::unique_ptr<XMLTag> parseXmlResourceTag(const std::string& filePath,
                                                       bool sortInside = false);
    // The single top-level element of `x`, or (none or several) a tag named after the last
    // segment of `filePath` holding them: what parseXmlResourceTag makes of a resource's text.
    static std::unique_ptr<XMLTag> parseXmlTextTag(const std::string& x,
                                                   const std::string& filePath,
                                                   bool sortInside = false);

private:
    static std::unique_ptr<XMLTag> parseTag(TinyXmlReader& reader, bool sortInside);
    static std::unique_ptr<XMLTag> parseShortTag(TinyXmlReader& reader, bool sortInside);
};

}  // namespace XMLParse
