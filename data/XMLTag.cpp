/*
 * Implements a tree node that owns its children through insideTags, while parent is a plain
 * pointer back up. The flag iss decides how children are kept: when it is set they stay in name
 * order, insert places new ones by BinarySearch and lookups rely on that order; otherwise they
 * stay in the order added and lookups scan. Work on whole trees (searching, comparing, printing,
 * copying, destroying) uses explicit stacks instead of recursion, so nesting depth costs heap
 * memory, not call stack.
 */
#include "data/XMLTag.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <system_error>

#include "data/TinyXmlReader.h"
#include "platform/core/DecimalNumber.h"

namespace XMLParse {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Plain decimal syntax: [sign] digits [. digits] [e [sign] digits], at least one digit before
// the exponent. Rules out "inf", "nan", hexadecimal and thousands separators.
bool IsDecimalNumber(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // an empty text fail.
    std::size_t digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i)
            ++expDigits;
        if (expDigits == 0)
            return false;
    }
    // Anything left over makes the text no number: for "12px" the scan stops at index 2 of 4.
    return i == s.size();
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts are needed because tolower is undefined for negative char values, which UTF-8
    // bytes can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

XMLTag::XMLTag() = default;

XMLTag::~XMLTag() {
    // Takes the tree apart with a work list. Each tag hands its children over before it is
    // destroyed, so its own destructor finds none and a deep tree does not nest destructor calls.
    std::vector<std::unique_ptr<XMLTag>> pending = std::move(insideTags);
    while (!pending.empty()) {
        std::unique_ptr<XMLTag> tag = std::move(pending.back());
        pending.pop_back();
        for (auto& child : tag->insideTags)
            pending.push_back(std::move(child));
        // The moved-from pointers are null but still in the list. Left there, they would be queued
        // by this tag's destructor and dereferenced.
        tag->insideTags.clear();
    }
}

XMLTag::XMLTag(std::string tagName) : name(std::move(tagName)) {}

XMLTag::XMLTag(std::string tagName, std::string insideContent)
    : name(std::move(tagName)), content(std::move(insideContent)) {}

XMLTag::XMLTag(std::string tagName, std::string insideContent, XMLAttribute att)
    : name(std::move(tagName)), content(std::move(insideContent)) {
    attributes.push_back(std::move(att));
}

XMLTag::XMLTag(std::string tagName, std::string insideContent, std::vector<XMLAttribute> atts)
    : name(std::move(tagName)), content(std::move(insideContent)), attributes(std::move(atts)) {}

// The two exceptions keep bad syntax ("abc", or no text) apart from a well-formed number that
// cannot be parsed into a float; TableReader::ReadInt words its faults by that difference.
float XMLTag::contentToFloat() const {
    const std::string text = TinyXmlReader::Trim(content);
    if (!IsDecimalNumber(text))
        throw std::invalid_argument("not a number: \"" + text + "\"");
    float result = 0.f;
    if (DecimalNumber::Parse(text, result) != DecimalNumber::Result::Ok)
        throw std::out_of_range("number out of range: \"" + text + "\"");
    return result;
}

void XMLTag::SetIsSorted(bool bSorted) {
    // Sorts only when switched on, since insert keeps the order afterwards; equal names keep their
    // relative order. Renaming a child of a sorted tag does not move it, so the flag must be
    // switched off and on again before the next lookup.
    if (bSorted && !iss) {
        std::stable_sort(insideTags.begin(), insideTags.end(),
                         [](const std::unique_ptr<XMLTag>& a, const std::unique_ptr<XMLTag>& b) {
                             return CompareNames(a->name, b->name) < 0;
                         });
    }
    iss = bSorted;
}

bool XMLTag::IsEmpty() const {
    return !name || name->empty();
}

bool XMLTag::IsParentEmpty() const {
    return !parent || parent->IsEmpty();
}

int XMLTag::depth() const {
    int count = 0;
    // An unnamed ancestor ends the count just as a missing one does, so a tag directly under an
    // unnamed holder has depth 0.
    for (const XMLTag* up = parent; up && !up->IsEmpty(); up = up->parent)
        ++count;
    return count;
}

int XMLTag::CompareNames(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // An absent text sorts first; two texts by their characters.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Needs the children in name order. With several equal names it returns whichever it meets, not
// necessarily the first. A miss returns the complement of the insertion point, which is always
// negative: looking for "d" among a, c, e ends with lo = 2 and returns ~2 = -3.
int XMLTag::BinarySearch(const std::optional<std::string>& tagName) const {
    int lo = 0;
    int hi = static_cast<int>(insideTags.size()) - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int order = CompareNames(insideTags[mid]->name, tagName);
        if (order == 0)
            return mid;
        if (order < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return ~lo;
}

void XMLTag::insert(std::unique_ptr<XMLTag> xtag) {
    if (!xtag)
        return;
    xtag->parent = this;
    if (iss) {
        // A miss is turned back into the insertion point, -3 into 2. On a hit the new tag goes in
        // front of the one found, so a second "a" lands before the first and equal names do not
        // keep the order they were added in.
        int at = BinarySearch(xtag->name);
        if (at < 0)
            at = ~at;
        insideTags.insert(insideTags.begin() + at, std::move(xtag));
    } else {
        insideTags.push_back(std::move(xtag));
    }
}

bool XMLTag::removeInnerTag(const XMLTag* x) {
    const auto it = std::find_if(insideTags.begin(), insideTags.end(),
                                 [x](const std::unique_ptr<XMLTag>& t) { return t.get() == x; });
    if (it == insideTags.end())
        return false;
    // Destroys the child with its whole subtree, so x must not be used after a true result.
    insideTags.erase(it);
    return true;
}

void XMLTag::removeInnerTag(int x) {
    if (x < 0 || static_cast<std::size_t>(x) >= insideTags.size())
        throw std::out_of_range("child index " + std::to_string(x) + " is out of range");
    // Later children move down by one, so indexes taken earlier no longer fit.
    insideTags.erase(insideTags.begin() + x);
}

void XMLTag::addAttribute(XMLAttribute xa) {
    attributes.push_back(std::move(xa));
}

bool XMLTag::removeAttribute(const XMLAttribute& xa) {
    // Matches name and value together and removes only the first such attribute.
    const auto it = std::find(attributes.begin(), attributes.end(), xa);
    if (it == attributes.end())
        return false;
    attributes.erase(it);
    return true;
}

void XMLTag::removeAttribute(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= attributes.size())
        throw std::out_of_range("attribute index " + std::to_string(position) + " is out of range");
    attributes.erase(attributes.begin() + position);
}

// Test the result for being negative, not for -1: a miss in a sorted tag gives the complement from
// BinarySearch, which can be any negative index.
int XMLTag::IndexOf(const std::string& tagName) const {
    if (iss)
        return BinarySearch(tagName);
    for (std::size_t i = 0; i < insideTags.size(); ++i) {
        if (insideTags[i]->name == tagName)
            return static_cast<int>(i);
    }
    return -1;
}

XMLTag* XMLTag::inside(const std::string& tagName) const {
    const int at = IndexOf(tagName);
    return at < 0 ? nullptr : insideTags[at].get();
}

XMLTag* XMLTag::inside(const std::string& tagName, bool recursive) const {
    if (insideTags.empty())
        return nullptr;
    if (!recursive)
        return inside(tagName);
    XMLTag* found = nullptr;
    // Depth first, each tag before its children, so the match returned is the first in document
    // order when the tags are unsorted. This tag itself is not tested.
    WalkDescendants([&](XMLTag& tag) {
        if (tag.name == tagName)
            found = &tag;
        return found == nullptr;
    });
    return found;
}

std::vector<XMLTag*> XMLTag::allInside(const std::string& tagName) const {
    std::vector<XMLTag*> found;
    if (!iss) {
        for (const auto& child : insideTags) {
            if (child->name == tagName)
                found.push_back(child.get());
        }
        return found;
    }
    const int at = BinarySearch(tagName);
    if (at < 0)
        return found;
    // The hit can lie anywhere in the run of equal names, so the run is followed to both sides.
    // The result is not in list order: among a, c, c, c, d the search hits index 2, and the tags
    // come back as 2, 1, 3.
    found.push_back(insideTags[at].get());
    for (int i = at - 1; i >= 0 && insideTags[i]->name == tagName; --i)
        found.push_back(insideTags[i].get());
    for (int i = at + 1; i < static_cast<int>(insideTags.size()) && insideTags[i]->name == tagName;
         ++i)
        found.push_back(insideTags[i].get());
    return found;
}

std::vector<XMLTag*> XMLTag::allInside(const std::string& tagName, bool recursive) const {
    if (!recursive)
        return allInside(tagName);
    std::vector<XMLTag*> found;
    // Visits the whole subtree and makes no use of name order, so matches come in depth-first
    // order, unlike those of the direct search.
    WalkDescendants([&](XMLTag& tag) {
        if (tag.name == tagName)
            found.push_back(&tag);
        return true;
    });
    return found;
}

void XMLTag::WalkDescendants(const std::function<bool(XMLTag&)>& visit) const {
    // Each frame is a tag and the index of its next child to visit.
    std::vector<std::pair<const XMLTag*, std::size_t>> frames{{this, 0}};
    while (!frames.empty()) {
        // These refer into frames, so they must not be used after emplace_back below, which may
        // move its elements. The child reference stays valid because it names the tag itself.
        auto& [tag, next] = frames.back();
        if (next == tag->insideTags.size()) {
            frames.pop_back();
            continue;
        }
        XMLTag& child = *tag->insideTags[next++];
        // A false answer ends the whole walk, not just this branch. The visitor must not remove
        // the tag it is given, since the walk goes into it next.
        if (!visit(child))
            return;
        frames.emplace_back(&child, 0);
    }
}

std::optional<std::string> XMLTag::attributeValue(const std::string& attName,
                                                  bool caseInsensitive) const {
    // The first match wins. Null can mean no such attribute or one without a value; attributeIndex
    // tells the two apart.
    for (const XMLAttribute& att : attributes) {
        if (!att.name)
            continue;
        if (caseInsensitive ? EqualsIgnoreCase(*att.name, attName) : *att.name == attName)
            return att.value;
    }
    return std::nullopt;
}

std::optional<std::string> XMLTag::attributeValue(const std::string& attName) const {
    return attributeValue(attName, true);
}

int XMLTag::attributeIndex(const std::string& attName) const {
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].name && EqualsIgnoreCase(*attributes[i].name, attName))
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::optional<std::string>> XMLTag::allAttributeValues() const {
    std::vector<std::optional<std::string>> values;
    values.reserve(attributes.size());
    // Absent values are kept as null, so positions match those in attributes.
    for (const XMLAttribute& att : attributes)
        values.push_back(att.value);
    return values;
}

int XMLTag::CompareTo(const XMLTag* o) const {
    // -2 marks a null argument, as CompareNames gives only -1, 0 or 1.
    return o ? CompareTo(*o) : -2;
}

int XMLTag::CompareTo(const XMLTag& other) const {
    // Only names count here, so 0 does not mean equal tags; perfectlyEquals compares the contents
    // too.
    return CompareNames(name, other.name);
}

bool XMLTag::perfectlyEquals(const XMLTag& other) const {
    std::vector<std::pair<const XMLTag*, const XMLTag*>> pending{{this, &other}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        // Children are paired by position, so the same children in another order are unequal. The
        // size test must come before the loop, which indexes both lists by the length of a's. The
        // parent and the sorted flag are not compared.
        if (a->name != b->name || a->content != b->content || a->attributes != b->attributes ||
            a->insideTags.size() != b->insideTags.size())
            return false;
        for (std::size_t i = 0; i < a->insideTags.size(); ++i)
            pending.emplace_back(a->insideTags[i].get(), b->insideTags[i].get());
    }
    return true;
}

std::string XMLTag::ToString() const {
    return ToString(0);
}

std::string XMLTag::ToString(int tabs) const {
    std::string text;
    // A tag without children stays on one line; otherwise the children follow on their own lines,
    // one level deeper. For a with content "x" and a child b with content "1" the text is
    // "<a>x\r\n\t<b>1</b>\r\n</a>\r\n".
    const auto open = [&text](const XMLTag& tag, int level) {
        text += tabsFromInt(level) + "<" + tag.name.value_or("");
        for (const XMLAttribute& att : tag.attributes)
            text += " " + att.ToString();
        text += ">" + tag.content;
        if (!tag.insideTags.empty())
            text += "\r\n";
    };
    const auto close = [&text](const XMLTag& tag, int level) {
        if (!tag.insideTags.empty())
            text += tabsFromInt(level);
        text += "</" + tag.name.value_or("") + ">\r\n";
    };

    struct Frame {
        const XMLTag* tag;
        std::size_t next;
        int level;
    };
    open(*this, tabs);
    std::vector<Frame> frames{{this, 0, tabs}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next == frame.tag->insideTags.size()) {
            close(*frame.tag, frame.level);
            frames.pop_back();
            continue;
        }
        // The child and its level are copied out first, because push_back may move the frames and
        // leave the frame reference dangling.
        const XMLTag* child = frame.tag->insideTags[frame.next++].get();
        const int level = frame.level + 1;
        open(*child, level);
        frames.push_back({child, 0, level});
    }
    return text;
}

std::string XMLTag::tabsFromInt(int t) {
    // Without the lower bound a negative level would convert to a huge length and the string
    // constructor would throw.
    return std::string(static_cast<std::size_t>(std::max(t, 0)), '\t');
}

std::unique_ptr<XMLTag> XMLTag::copy() const {
    const auto shallow = [](const XMLTag& from) {
        auto to = std::make_unique<XMLTag>();
        to->name = from.name;
        to->iss = from.iss;
        to->content = from.content;
        for (const XMLAttribute& att : from.attributes)
            to->attributes.push_back(att.copy());
        return to;
    };
    auto result = shallow(*this);
    if (parent && !parent->IsEmpty())
        result->parent = parent;
    std::vector<std::pair<const XMLTag*, XMLTag*>> pending{{this, result.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (const auto& child : from->insideTags) {
            // Name and flag are set before insert runs: the name decides the place in a sorted
            // parent, and the flag must be right before the child receives children of its own.
            auto childCopy = shallow(*child);
            pending.emplace_back(child.get(), childCopy.get());
            to->insert(std::move(childCopy));
        }
    }
    return result;
}

}  // namespace XMLParse
