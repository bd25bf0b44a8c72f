#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/XMLTag.h"

// What the three table loaders share: reading a data resource, numbers with their checks, the
// wording of element paths and values in their errors, and reading a row's fields through a
// table from element name to setter.
class TableReader {
public:
    TableReader() = delete;

    // One field element of a row, with where it is for errors.
    struct Cell {
        const XMLParse::XMLTag& element;
        const std::string& sFile;
        std::string sPath;

        // The content as a number, as ReadInt reads it.
        int32_t Int() const { return ReadInt(element, sFile, sPath); }
        const std::string& Text() const { return element.content; }
        // The numbers of the "item" children, in order; other children are skipped.
        std::vector<int32_t> Items() const;
    };
    template <class Row>
    struct Field {
        std::string_view name;
        void (*set)(Row& row, const Cell& cell);
    };
    template <class Row>
    using Fields = std::vector<Field<Row>>;

    // Sets `row` from the children of `rowTag` through `fields`, in file order (a repeated
    // field sets again); children without a field are skipped. `sRowPath` is the row's path.
    template <class Row>
    static void ReadRow(const XMLParse::XMLTag& rowTag, const std::string& sFile,
                        const std::string& sRowPath, const Fields<Row>& fields, Row& row) {
        for (const auto& child : rowTag.insideTags) {
            const std::string sName = child->name.value_or("");
            for (const Field<Row>& field : fields) {
                if (field.name == sName) {
                    field.set(row, Cell{*child, sFile, Path(sRowPath, sName)});
                    break;
                }
            }
        }
    }

    // The text of the data resource at `sResourcePath`; raises DataLoadError when there is none.
    static std::string LoadText(const std::string& sResourcePath);
    // A number element's content, truncated toward zero; raises DataLoadError when it is not a
    // number or lies outside the 32-bit range.
    static int32_t ReadInt(const XMLParse::XMLTag& element, const std::string& sFile,
                           const std::string& sPath);
    // "parent/name[index]", or "name[index]" under an empty parent.
    static std::string Path(const std::string& sParent, const std::string& sName, int iIndex);
    // "parent/name", or "name" under an empty parent.
    static std::string Path(const std::string& sParent, const std::string& sName);
    // The text in double quotes, cut short when it is long (a damaged file can hold anything).
    static std::string Quote(const std::string& sText);
};
