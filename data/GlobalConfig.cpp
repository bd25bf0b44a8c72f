#include "data/GlobalConfig.h"

#include <sstream>
#include <vector>

#include "data/DataChecker.h"
#include "data/DataLoadError.h"
#include "data/TableReader.h"
#include "platform/core/Log.h"
#include "platform/services/Resources.h"

CK_METHODS(GlobalConfig)

namespace {
constexpr int kDefaultLanguage = 1;

bool LanguageFileExists(int iLangIndex) {
    return !Resources::FindFile(LanguageConfig::ResourcePath(iLangIndex), {".xml", ".txt"}).empty();
}
// Runs a table's loading; its raised fault and the values it brought into range join the
// problems.
template <class Run>
void Load(std::vector<std::string>& problems, Run run) {
    TableReader::Faults faults(TableReader::Faults::At::StopAtFirst);
    try {
        run();
    } catch (const DataLoadError& e) {
        problems.push_back(e.what());
    }
    for (const DataLoadError& fault : faults.list())
        problems.push_back(fault.what());
}

// The checker's lines join the problems, and every problem is a log line.
void Report(std::vector<std::string>& problems, const std::string& sChecked) {
    std::istringstream lines(sChecked);
    for (std::string line; std::getline(lines, line);)
        problems.push_back(line);
    for (const std::string& problem : problems)
        Log::Error("Game data: " + problem);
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
    // A damaged file stops its own table where it is, as the tables expect; the others load
    // all the same. Then the tables are checked as --check-data checks them: every fault is
    // a log line naming file and element, and the title screen tells the player.
    std::vector<std::string> problems;
    Load(problems, [&] { m_languageCfg.LoadLanguageFile(lang); });
    Load(problems, [&] { m_bonusCfg.Initialize(); });
    Load(problems, [&] { m_battleCfg.Initialize(); });
    std::ostringstream checked;
    DataChecker::CheckBattleTable(m_battleCfg, BattleConfig::kResourcePath, checked);
    DataChecker::CheckBonusTable(m_bonusCfg, BonusConfig::kResourcePath, checked);
    DataChecker::CheckLanguageTable(m_languageCfg, m_bonusCfg, LanguageConfig::ResourcePath(lang),
                                    checked);
    Report(problems, checked.str());
    if (!problems.empty())
        m_sLoadProblem =
            problems.front() +
            (problems.size() > 1 ? " (+" + std::to_string(problems.size() - 1) + " more)" : "");
    KeepAcrossScenes(&node());
}

bool GlobalConfig::Playable() const {
    return m_battleCfg.WaveCount() > 0;
}

bool GlobalConfig::ReloadLanguage(int iLangIndex) {
    // Checked as at the start: a damaged file chosen later is said too.
    std::vector<std::string> problems;
    bool bLoaded = false;
    Load(problems, [&] { bLoaded = m_languageCfg.LoadLanguageFile(iLangIndex); });
    std::ostringstream checked;
    DataChecker::CheckLanguageTable(m_languageCfg, m_bonusCfg,
                                    LanguageConfig::ResourcePath(iLangIndex), checked);
    Report(problems, checked.str());
    return bLoaded;
}
