/*
 * Builds the one-line wording of a data problem and keeps its parts, so that a catcher can report
 * them under another file name.
 */
#include "data/DataLoadError.h"

// Describe is static, so it can word the base class's text before the members are set.
DataLoadError::DataLoadError(const std::string& sFile, const std::string& sElement,
                             const std::string& sProblem, bool bMended)
    : std::runtime_error(Describe(sFile, sElement, sProblem)),
      m_sFile(sFile),
      m_sElement(sElement),
      m_sProblem(sProblem),
      m_bMended(bMended) {}

std::string DataLoadError::Describe(const std::string& sFile, const std::string& sElement,
                                    const std::string& sProblem) {
    if (sElement.empty())
        return sFile + ": " + sProblem;
    return sFile + ": " + sElement + ": " + sProblem;
}
