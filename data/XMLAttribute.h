#pragma once
#include <concepts>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>

namespace XMLParse {

// One attribute of a tag, kept exactly as written: the value still carries its quotes. Either
// part may be absent (null), as for an attribute written without "=".
class XMLAttribute {
public:
    std::optional<std::string> name;
    std::optional<std::string> value;

    XMLAttribute() = default;
    explicit XMLAttribute(std::string n);
    XMLAttribute(std::string n, std::string v);
    // Any other value is stored in its text form (numbers, for instance).
    template <typename T>
    requires(!std::convertible_to<T, std::string>) XMLAttribute(std::string n, const T& v)
        : name(std::move(n)) {
        std::ostringstream out;
        out << v;
        value = out.str();
    }

    // Orders by name, then by value; an absent part sorts before any text. A null `other`
    // stands for something that is not an attribute and fails with "object is not an
    // Attribute".
    int CompareTo(const XMLAttribute* other) const;
    int CompareTo(const XMLAttribute& other) const;
    // CompareTo(other) is 0; fails the same way for a null `other`.
    bool Equals(const XMLAttribute* obj) const;
    bool Equals(const XMLAttribute& other) const;
    bool operator==(const XMLAttribute& other) const { return Equals(other); }
    bool operator!=(const XMLAttribute& other) const { return !Equals(other); }

    // "name=value", with no quotes added.
    std::string ToString() const;
    std::size_t GetHashCode() const;
    // Empty parts become absent in the copy.
    XMLAttribute copy() const;
};

}  // namespace XMLParse
