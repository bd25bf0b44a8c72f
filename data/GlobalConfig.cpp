#include "data/GlobalConfig.h"

#include "data/DataLoadError.h"
#include "platform/core/Log.h"
#include "platform/services/Resources.h"

CK_METHODS(GlobalConfig)

namespace {
constexpr int kDefaultLanguage = 1;

bool LanguageFileExists(int iLangIndex) {
    return !Resources::FindFile(LanguageConfig::ResourcePath(iLangIndex), {".xml", ".txt"}).empty();
}
}  // namespace

std::string GlobalConfig::Language(const std::string& sKey) {
    const GlobalConfig* config = Instance();
    return config ? config->GetLanguageString(sKey) : sKey;
}

void GlobalConfig::Start() {
    int lang = m_profileCfg.Language();
    if (lang == -1)
        lang = kDefaultLanguage;
    if (lang != kDefaultLanguage && !LanguageFileExists(lang)) {
        Log::Warning("Language " + std::to_string(lang) + " has no file; using language " +
                     std::to_string(kDefaultLanguage));
        lang = kDefaultLanguage;
    }
    // A damaged file stops the loading where it is, as the tables expect; the holder still
    // serves the whole run with what was read, and the title screen tells the player.
    try {
        m_languageCfg.LoadLanguageFile(lang);
        m_bonusCfg.Initialize();
        m_battleCfg.Initialize();
    } catch (const DataLoadError& e) {
        m_sLoadProblem = e.what();
        Log::Error(std::string("Game data could not be loaded: ") + e.what());
    }
    KeepAcrossScenes(&node());
}

bool GlobalConfig::ReloadLanguage(int iLangIndex) {
    try {
        return m_languageCfg.LoadLanguageFile(iLangIndex);
    } catch (const DataLoadError& e) {
        Log::Error(std::string("Language could not be loaded: ") + e.what());
        return false;
    }
}
