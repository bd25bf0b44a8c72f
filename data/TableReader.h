#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataLoadError.h"
#include "data/XMLTag.h"

// What the three table loaders share: reading a data resource, numbers with their checks, the
// wording of element paths and values in their errors, and reading a row's fields through a
// table from element name to setter.
class TableReader {
public:
    TableReader() = delete;

    // While one lives, the loaders tell it every fault instead of the log: a value they brought
    // into its range, and (when it does not stop at the first) each fault they would raise,
    // going on past it. One at a time.
    class Faults {
    public:
        enum class At { StopAtFirst, GoOn };
        explicit Faults(At at);
        ~Faults();
        Faults(const Faults&) = delete;
        Faults& operator=(const Faults&) = delete;

        const std::vector<DataLoadError>& list() const { return m_list; }

    private:
        friend class TableReader;
        At m_at;
        std::vector<DataLoadError> m_list;
    };

    // Raises the fault, or gives it to the living Faults that goes on past faults (the caller
    // then skips what was faulty).
    static void Fail(const DataLoadError& error);
    // Says a fault the loader went on past: the living Faults, else the log.
    static void Tell(const DataLoadError& error);
    // The value brought into [lo, hi], with the fault said (the log, or the living Faults)
    // when it was outside.
    static int32_t Clamp(int32_t iValue, int32_t lo, int32_t hi, const std::string& sFile,
                         const std::string& sPath);
    // A text cut to at most iMaxBytes (on a character boundary) and iMaxLines lines, said
    // as Clamp says it.
    static std::string ClampText(std::string sText, size_t iMaxBytes, int iMaxLines,
                                 const std::string& sFile, const std::string& sPath);

    // One field element of a row, with where it is for errors.
    struct Cell {
        const XMLParse::XMLTag& element;
        const std::string& sFile;
        std::string sPath;

        // The content as a number, as ReadInt reads it.
        int32_t Int() const { return ReadInt(element, sFile, sPath); }
        // The same, brought into [lo, hi] as Clamp does.
        int32_t Int(int32_t lo, int32_t hi) const { return Clamp(Int(), lo, hi, sFile, sPath); }
        const std::string& Text() const { return element.content; }
        // The numbers of the "item" children, in order; other children are skipped.
        std::vector<int32_t> Items() const;
    };
    template <class Row>
    struct Field {
        std::string_view name;
        void (*set)(Row& row, const Cell& cell);
        bool bRequired = false;  // a row without it is a fault
    };
    template <class Row>
    using Fields = std::vector<Field<Row>>;

    // Sets `row` from the children of `rowTag` through `fields`, in file order (a repeated
    // field sets again); children without a field are skipped. Each of these, and a required
    // field missing, is a fault said as Clamp says it (an unknown name with the nearest field's
    // name offered). `sRowPath` is the row's path.
    template <class Row>
    static void ReadRow(const XMLParse::XMLTag& rowTag, const std::string& sFile,
                        const std::string& sRowPath, const Fields<Row>& fields, Row& row) {
        std::vector<std::string_view> names;
        for (const Field<Row>& field : fields)
            names.push_back(field.name);
        std::vector<bool> given(fields.size(), false);
        for (const auto& child : rowTag.insideTags) {
            const std::string sName = child->name.value_or("");
            const int i = FieldIndex(*child, sFile, sRowPath, names, given, true);
            if (i >= 0)
                fields[size_t(i)].set(row, Cell{*child, sFile, Path(sRowPath, sName)});
        }
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].bRequired && !given[i])
                Tell(DataLoadError(sFile, At(rowTag, sRowPath),
                                   "the row has no " + std::string(fields[i].name), true));
    }
    // The children of `parent` are only named as in `names`; with bOnce, each at most once (a
    // second block of a table is ignored). Each fault is said as Clamp says it, naming the
    // nearest known name.
    static void CheckChildren(const XMLParse::XMLTag& parent, const std::string& sFile,
                              const std::string& sPath, const std::vector<std::string_view>& names,
                              bool bOnce);
    // Parses a data file's text. A NUL byte, a control character or a byte that is not UTF-8
    // is left out, and a file that ends before its top element closes is said to be cut
    // short, at its last line: each a fault said once, as Clamp says it.
    static std::unique_ptr<XMLParse::XMLTag> Parse(std::string sText, const std::string& sFile);
    // "path (line n)": an element's path with where it starts in its file.
    static std::string At(const XMLParse::XMLTag& element, const std::string& sPath);
    // The fault of a file cut short starts so (the checker then checks nothing else of it).
    static constexpr std::string_view kCutShort = "the file is cut short";

    // The text of the data resource at `sResourcePath`; raises DataLoadError when there is none.
    static std::string LoadText(const std::string& sResourcePath);
    // A number element's content: a whole number read as one; a fraction or an exponent is read
    // as a float and truncated toward zero, with the fault said as Clamp says it. Raises
    // DataLoadError when it is not a number or lies outside the 32-bit range.
    static int32_t ReadInt(const XMLParse::XMLTag& element, const std::string& sFile,
                           const std::string& sPath);
    // "parent/name[n]", or "name[n]" under an empty parent, n counting from 1 for the element
    // of index iIndex (from 0).
    static std::string Path(const std::string& sParent, const std::string& sName, int iIndex);
    // "parent/name", or "name" under an empty parent.
    static std::string Path(const std::string& sParent, const std::string& sName);
    // The text in double quotes, cut short when it is long (a damaged file can hold anything).
    static std::string Quote(const std::string& sText);

private:
    // The index in `names` of the child's name, marking it given; -1 for an unknown name. An
    // unknown name and one given before (with bOnce) are faults said.
    static int FieldIndex(const XMLParse::XMLTag& child, const std::string& sFile,
                          const std::string& sRowPath, const std::vector<std::string_view>& names,
                          std::vector<bool>& given, bool bOnce);
};
