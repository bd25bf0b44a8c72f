#pragma once
#include <stdexcept>
#include <string>

// A data file that cannot be loaded: names the file, the element (a path from the table's top
// element, same-named siblings counted from 1, as in "WaveDatas/WaveData[3]/WaveID") and what
// is wrong with its value.
class DataLoadError : public std::runtime_error {
public:
    // bMended: the loader brought the value into range and went on (never raised).
    DataLoadError(const std::string& sFile, const std::string& sElement,
                  const std::string& sProblem, bool bMended = false);

    // "file: element: problem", or "file: problem" without an element; the wording of every
    // data problem, found loading or checking.
    static std::string Describe(const std::string& sFile, const std::string& sElement,
                                const std::string& sProblem);

    const std::string& File() const { return m_sFile; }
    const std::string& Element() const { return m_sElement; }
    const std::string& Problem() const { return m_sProblem; }
    bool Mended() const { return m_bMended; }

private:
    std::string m_sFile;
    std::string m_sElement;
    std::string m_sProblem;
    bool m_bMended;
};
