#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/XMLAttribute.h"

namespace XMLParse {

// One element of a parsed tree. It owns its children; `parent` is a back reference. In sorted
// mode the children are held in name order and looked up by binary search.
class XMLTag {
public:
    XMLTag();
    // The flag is taken only as a real bool, so that a text literal never picks these forms.
    template <std::same_as<bool> Bool>
    explicit XMLTag(Bool sortInside) : iss(sortInside) {}
    explicit XMLTag(std::string tagName);
    template <std::same_as<bool> Bool>
    XMLTag(std::string tagName, Bool sortInside) : name(std::move(tagName)), iss(sortInside) {}
    XMLTag(std::string tagName, std::string insideContent);
    template <std::same_as<bool> Bool>
    XMLTag(std::string tagName, std::string insideContent, Bool sortInside)
        : name(std::move(tagName)), content(std::move(insideContent)), iss(sortInside) {}
    XMLTag(std::string tagName, std::string insideContent, XMLAttribute att);
    template <std::same_as<bool> Bool>
    XMLTag(std::string tagName, std::string insideContent, XMLAttribute att, Bool sortInside)
        : name(std::move(tagName)), content(std::move(insideContent)), iss(sortInside) {
        attributes.push_back(std::move(att));
    }
    XMLTag(std::string tagName, std::string insideContent, std::vector<XMLAttribute> atts);
    template <std::same_as<bool> Bool>
    XMLTag(std::string tagName, std::string insideContent, std::vector<XMLAttribute> atts,
           Bool sortInside)
        : name(std::move(tagName)),
          content(std::move(insideContent)),
          attributes(std::move(atts)),
          iss(sortInside) {}

    XMLTag(const XMLTag&) = delete;
    XMLTag& operator=(const XMLTag&) = delete;
    // Frees the subtree without recursion, however deep it is.
    ~XMLTag();

    // The content as a number; throws std::invalid_argument when it is not one (empty
    // included) and std::out_of_range when a float cannot hold it. Accepts an optional sign,
    // digits with an optional fraction and an optional exponent, and nothing else.
    float contentToFloat() const;
    bool isSorted() const { return iss; }
    // Turning sorting on sorts the current children by name first.
    void SetIsSorted(bool bSorted);
    bool IsEmpty() const;
    bool IsParentEmpty() const;
    // Named ancestors above this tag, up to the first missing or unnamed one.
    int depth() const;

    void insert(std::unique_ptr<XMLTag> xtag);
    // Removes (and destroys) that very child; true when it was there.
    bool removeInnerTag(const XMLTag* x);
    // Throws std::out_of_range for an index outside the children.
    void removeInnerTag(int x);
    void addAttribute(XMLAttribute xa);
    // Removes the first attribute with the same name and value.
    bool removeAttribute(const XMLAttribute& xa);
    // Throws std::out_of_range for an index outside the attributes.
    void removeAttribute(int position);

    // Index of the child named `tagName`: -1 when absent; sorted, a binary search that
    // answers some negative number when absent.
    int IndexOf(const std::string& tagName) const;
    XMLTag* inside(const std::string& tagName) const;
    // Recursive: depth first in child order, a child before its own children.
    XMLTag* inside(const std::string& tagName, bool recursive) const;
    std::vector<XMLTag*> allInside(const std::string& tagName) const;
    std::vector<XMLTag*> allInside(const std::string& tagName, bool recursive) const;
    std::optional<std::string> attributeValue(const std::string& attName,
                                              bool caseInsensitive) const;
    std::optional<std::string> attributeValue(const std::string& attName) const;
    int attributeIndex(const std::string& attName) const;
    std::vector<std::optional<std::string>> allAttributeValues() const;

    // A null `o` stands for something that is not a tag: -2.
    int CompareTo(const XMLTag* o) const;
    int CompareTo(const XMLTag& other) const;
    bool perfectlyEquals(const XMLTag& other) const;

    std::string ToString() const;
    // Deep copy; the copy's children belong to it.
    std::unique_ptr<XMLTag> copy() const;

    std::optional<std::string> name;
    std::string content;
    XMLTag* parent = nullptr;
    std::vector<XMLAttribute> attributes;
    std::vector<std::unique_ptr<XMLTag>> insideTags;
    int line = 0;  // where the tag starts in its text, from 1 (0: not read from a text)

protected:
    std::string ToString(int tabs) const;
    static std::string tabsFromInt(int t);

    bool iss = false;

private:
    // Index of a child named `tagName` in the sorted children, or the bitwise complement of
    // the position where one would be inserted.
    int BinarySearch(const std::optional<std::string>& tagName) const;
    static int CompareNames(const std::optional<std::string>& a,
                            const std::optional<std::string>& b);
    // Visits the descendants depth first, each before its own children, until `visit` answers
    // false. Iterative, like every walk over the tree, so that deep nesting cannot exhaust the
    // stack.
    void WalkDescendants(const std::function<bool(XMLTag&)>& visit) const;
};

}  // namespace XMLParse
