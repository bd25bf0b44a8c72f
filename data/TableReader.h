#pragma once
#include <cstdint>
#include <string>

#include "data/XMLTag.h"

// What the three table loaders share: reading a data resource, numbers with their checks, and
// the wording of element paths and values in their errors.
class TableReader {
public:
    TableReader() = delete;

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
