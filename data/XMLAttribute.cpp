/*
 * Compares, hashes, prints and copies attributes whose name and value may each be absent. Absent
 * and empty are different to comparison and equality, but look the same in ToString.
 */
#include "data/XMLAttribute.h"

#include <functional>
#include <stdexcept>

namespace XMLParse {

namespace {

int CompareText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // An absent text sorts first; two texts by their characters.
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::optional<std::string> CopyText(const std::optional<std::string>& s) {
    if (s && !s->empty())
        return s;
    return std::nullopt;
}

}  // namespace

XMLAttribute::XMLAttribute(std::string n) : name(std::move(n)) {}

XMLAttribute::XMLAttribute(std::string n, std::string v)
    : name(std::move(n)), value(std::move(v)) {}

int XMLAttribute::CompareTo(const XMLAttribute* other) const {
    if (!other)
        throw std::invalid_argument("object is not an Attribute");
    return CompareTo(*other);
}

int XMLAttribute::CompareTo(const XMLAttribute& other) const {
    const int byName = CompareText(name, other.name);
    return byName != 0 ? byName : CompareText(value, other.value);
}

bool XMLAttribute::Equals(const XMLAttribute* obj) const {
    // Goes through CompareTo so that a null fails there instead of counting as unequal.
    return CompareTo(obj) == 0;
}

bool XMLAttribute::Equals(const XMLAttribute& other) const {
    return name == other.name && value == other.value;
}

std::string XMLAttribute::ToString() const {
    return name.value_or("") + "=" + value.value_or("");
}

std::size_t XMLAttribute::GetHashCode() const {
    const std::hash<std::string> hash;
    // Agrees with Equals: equal attributes hash alike. The reverse does not hold, since swapping
    // name and value gives the same hash.
    return (name ? hash(*name) : 0) ^ (value ? hash(*value) : 0);
}

XMLAttribute XMLAttribute::copy() const {
    XMLAttribute result;
    // An attribute with an empty part is therefore not equal to its own copy.
    result.name = CopyText(name);
    result.value = CopyText(value);
    return result;
}

}  // namespace XMLParse
