/*
 * Turns text into trees of heap-owned tags by pulling one tag at a time from a TinyXmlReader.
 * parseXmlList is the base for whole texts: it gathers the top-level elements, and parseAsXML and
 * parseXmlTextTag reduce its list to one root. parseTag continues on the reader its caller has
 * just advanced and returns once its element is closed, so the caller's next Read starts behind
 * that element. The resource forms load the text first and answer a missing one with null,
 * distinct from a text without tags.
 */
#include "data/XML.h"

#include "platform/services/Resources.h"

namespace XMLParse {

std::vector<std::unique_ptr<XMLTag>> XML::parseXmlList(const std::string& x, bool sortInside) {
    // Sorted, the list is kept in name order by the same insertion as a tag's children.
    XMLTag holder(std::string(), sortInside);
    TinyXmlReader reader(x);
    while (reader.Read()) {
        // Whatever is neither an opening nor a self-closing tag, such as a stray closing tag, is
        // passed over.
        if (reader.isOpeningTag)
            holder.insert(parseTag(reader, sortInside));
        else if (reader.isShortTag)
            holder.insert(parseShortTag(reader, sortInside));
    }
    std::vector<std::unique_ptr<XMLTag>> list = std::move(holder.insideTags);
    // The holder dies on return, so no tag may keep it as parent.
    for (const auto& tag : list)
        tag->parent = nullptr;
    return list;
}

std::unique_ptr<XMLTag> XML::parseAsXML(const std::string& x, bool sortInside) {
    std::vector<std::unique_ptr<XMLTag>> list = parseXmlList(x, sortInside);
    if (list.size() == 1)
        return std::move(list.front());
    auto wrapper = std::make_unique<XMLTag>("string");
    wrapper->insideTags = std::move(list);
    return wrapper;
}

std::unique_ptr<XMLTag> XML::parseXmlString(const std::string& x, bool sortInside) {
    TinyXmlReader reader(x);
    // The text after the first element is left unread.
    if (reader.Read() && reader.isOpeningTag)
        return parseTag(reader, sortInside);
    return std::make_unique<XMLTag>(sortInside);
}

std::optional<std::vector<std::unique_ptr<XMLTag>>> XML::parseXmlResource(
    const std::string& filePath, bool sortInside) {
    const std::optional<std::string> text = Resources::LoadText(filePath);
    if (!text)
        return std::nullopt;
    return parseXmlList(*text, sortInside);
}

std::unique_ptr<XMLTag> XML::parseXmlResourceTag(const std::string& filePath, bool sortInside) {
    const std::optional<std::string> text = Resources::LoadText(filePath);
    if (!text)
        return nullptr;
    return parseXmlTextTag(*text, filePath, sortInside);
}

std::unique_ptr<XMLTag> XML::parseXmlTextTag(const std::string& x, const std::string& filePath,
                                             bool sortInside) {
    std::vector<std::unique_ptr<XMLTag>> list = parseXmlList(x, sortInside);
    if (list.size() == 1)
        return std::move(list.front());
    const std::size_t slash = filePath.rfind('/');
    auto wrapper = std::make_unique<XMLTag>(
        slash == std::string::npos ? filePath : filePath.substr(slash + 1));
    // Set while the wrapper has no children, so nothing is sorted again; the list already came
    // sorted from parseXmlList.
    wrapper->SetIsSorted(sortInside);
    wrapper->insideTags = std::move(list);
    return wrapper;
}

std::unique_ptr<XMLTag> XML::parseTag(TinyXmlReader& reader, bool sortInside) {
    auto root = std::make_unique<XMLTag>(reader.tagName, reader.content,
                                         std::move(reader.attributes), sortInside);
    root->line = reader.tagLine;
    // The open elements, innermost last; iterative so that deep nesting cannot exhaust the
    // stack. Each element ends at its own closing tag, at a self-closing tag of its own name,
    // or when reading fails, which ends every open element.
    std::vector<XMLTag*> open{root.get()};
    while (!open.empty() && reader.Read()) {
        XMLTag* current = open.back();
        // A closing tag that does not name the innermost element matches no branch and is ignored:
        // with b open inside a, a closing tag for a leaves both open.
        if (!reader.isOpeningTag && current->name == reader.tagName) {
            open.pop_back();
        } else if (reader.isOpeningTag) {
            auto child = std::make_unique<XMLTag>(reader.tagName, reader.content,
                                                  std::move(reader.attributes), sortInside);
            child->line = reader.tagLine;
            // The raw pointer is taken before the move; the child stays at its address once its
            // parent owns it.
            open.push_back(child.get());
            current->insert(std::move(child));
        } else if (reader.isShortTag) {
            current->insert(parseShortTag(reader, sortInside));
        }
    }
    return root;
}

std::unique_ptr<XMLTag> XML::parseShortTag(TinyXmlReader& reader, bool sortInside) {
    auto tag = std::make_unique<XMLTag>(reader.tagName, std::string(), std::move(reader.attributes),
                                        sortInside);
    tag->line = reader.tagLine;
    return tag;
}

}  // namespace XMLParse
