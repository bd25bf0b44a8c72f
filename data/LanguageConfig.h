#pragma once
#include <string>
#include <unordered_map>

// The localized display texts, by key.
class LanguageConfig {
public:
    // Past these a text would take the machine's time to lay out and draw, or its memory to
    // pad: texts are cut and widths brought down to them.
    static constexpr size_t kMaxTextBytes = 2000;
    static constexpr int kMaxTextLines = 24;
    static constexpr int kMaxPadWidth = 12;

    // "data/language{0}" with the index in decimal.
    static std::string ResourcePath(int iLangIndex);

    // Loads the language file of that index; false (and no strings) when it has no Language
    // element. Raises DataLoadError for a missing file or a key given twice.
    bool LoadLanguageFile(int iLangIndex);
    // The same over a file's text; `sResourceName` names the file in errors.
    bool LoadFromText(const std::string& sText, const std::string& sResourceName);

    // The text stored under `sKey`, or the key itself when there is none.
    std::string GetLanguageString(const std::string& sKey) const;
    bool HasKey(const std::string& sKey) const;

private:
    std::unordered_map<std::string, std::string> m_dicLanguage;
};
