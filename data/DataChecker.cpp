/*
 * Checks the battle, bonus and language tables for faults that loading alone lets through, writing
 * each problem as one line and counting it. CheckDataFolder reads the files of a folder itself:
 * LoadFile takes each text through ReadFile and a table's LoadFromText, and the matching table
 * check follows only when the load reached its end uncut. The three table checks take tables
 * already loaded, so GlobalConfig runs them over its own tables too and uses the lines instead of
 * the count. The bonus table has to be loaded before a language is checked, because its rows name
 * keys that the language must hold.
 */
#include "data/DataChecker.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <system_error>

#include "data/DataLoadError.h"
#include "data/ProfileConfig.h"
#include "data/TableReader.h"
#include "kinds/BonusType.h"
#include "kinds/SoldierKind.h"
#include "kinds/TextKeys.h"

namespace {

constexpr int kMaxSorcerers = 2;  // there are only two sorcerer positions

// Writes one problem as a line; answers 1, for counting.
int Report(std::ostream& out, const std::string& sFile, const std::string& sElement,
           const std::string& sProblem) {
    out << DataLoadError::Describe(sFile, sElement, sProblem) << '\n';
    return 1;
}

// Both ends count as inside, so the kinds between them must keep consecutive values in
// SoldierKind.
bool InRange(int iKind, SoldierKind first, SoldierKind last) {
    return iKind >= static_cast<int>(first) && iKind <= static_cast<int>(last);
}

// Reports each kind outside the range on its own, so a list with two bad kinds adds 2. An empty
// list adds nothing here; CheckBattleTable decides whether a list may be empty.
int CheckKinds(const std::vector<int32_t>& kinds, SoldierKind first, SoldierKind last,
               const std::string& sList, const std::string& sFile, const std::string& sElement,
               std::ostream& out) {
    int iCount = 0;
    for (int32_t iKind : kinds) {
        if (!InRange(iKind, first, last)) {
            iCount += Report(out, sFile, sElement,
                             sList + " holds the kind " + std::to_string(iKind) + ", not " +
                                 std::to_string(static_cast<int>(first)) + " to " +
                                 std::to_string(static_cast<int>(last)));
        }
    }
    return iCount;
}

// The file's text; nothing, with the reason, when it is not a file the game could read.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& sWhy) {
    namespace fs = std::filesystem;
    // The error_code overloads keep a path that cannot be examined from throwing; it comes back as
    // a reason in sWhy instead.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        sWhy = "the file is missing";
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        sWhy = "this is not a file (a folder or a device?)";
        return std::nullopt;
    }
    // The size is tested before the buffer is made, so an oversized file costs neither memory nor
    // reading time.
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > DataChecker::kMaxFileBytes) {
        sWhy = "the file is " + std::to_string(size) + " bytes, more than the " +
               std::to_string(DataChecker::kMaxFileBytes) + " a data file may have";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(size, '\0');
    // A read that ends before `size` bytes sets the stream's fail state, so a partly read text is
    // never returned. An empty file passes with an empty text and is left for the parser to judge.
    if (!in || !in.read(text.data(), std::streamsize(size))) {
        sWhy = "the file cannot be read";
        return std::nullopt;
    }
    return text;
}

// Reads a file and runs `load` over its text, going on past each fault; every fault found is
// one problem, added to `iCount`. Answers whether the table loaded to its end.
template <typename Load>
bool LoadFile(const std::filesystem::path& path, std::ostream& out, int& iCount, Load load) {
    std::string sWhy;
    const std::optional<std::string> text = ReadFile(path, sWhy);
    if (!text) {
        iCount += Report(out, path.string(), "", sWhy);
        return false;
    }
    // Must exist before `load` runs, as it gathers the faults that loading goes past without
    // raising; they are read from its list afterwards.
    TableReader::Faults faults(TableReader::Faults::At::GoOn);
    bool bLoaded = false;
    try {
        bLoaded = load(*text, path.string());
    } catch (const DataLoadError& error) {
        // A raised error leaves bLoaded false, so the caller skips the table check. Faults listed
        // before it are still reported below.
        iCount += Report(out, path.string(), error.Element(), error.Problem());
    }
    bool bCut = false;
    for (const DataLoadError& fault : faults.list()) {
        iCount += Report(out, path.string(), fault.Element(), fault.Problem());
        // One cut-short fault is enough to answer false, even when `load` itself came to its end.
        // Other listed faults are counted but still let the table be checked.
        bCut = bCut || fault.Problem().starts_with(TableReader::kCutShort);
    }
    // What a cut file lacks is the cut, said once: its table is not checked further.
    return bLoaded && !bCut;
}

}  // namespace

// Goes on after each problem, so one call lists them all. A table without waves gives just the one
// line, as the loop below has nothing to visit.
int DataChecker::CheckBattleTable(const BattleConfig& battle, const std::string& sFile,
                                  std::ostream& out) {
    int iCount = 0;
    if (battle.WaveCount() == 0)
        iCount += Report(out, sFile, "WaveTime", "there are no waves");
    // Shared by all waves, since an entry ID must be unique in the whole table. emplace keeps the
    // first wave: an ID given in waves 0, 2 and 3 is reported twice, both times naming wave 0.
    std::map<int32_t, int> entryWaves;  // entry ID -> the wave it was first seen in
    for (int iWave = 0; iWave < battle.WaveCount(); ++iWave) {
        const std::string sWave = TableReader::Path("WaveTime", "item", iWave);
        if (battle.GetWaveTime(iWave) <= 0) {
            iCount += Report(out, sFile, sWave,
                             "wave " + std::to_string(iWave) + " lasts " +
                                 std::to_string(battle.GetWaveTime(iWave)) + " seconds");
        }
        if (battle.GetWaveDataCount(iWave) == 0)
            iCount += Report(out, sFile, sWave,
                             "wave " + std::to_string(iWave) + " has no WaveData entry");
        for (int iData = 0; iData < battle.GetWaveDataCount(iWave); ++iData) {
            const BattleConfig::WaveData& entry = battle.GetWaveData(iWave, iData);
            const std::string sEntry = "WaveDatas/WaveData with ID " + std::to_string(entry.m_iID) +
                                       " (wave " + std::to_string(iWave) + ")";
            if (const auto [seen, bNew] = entryWaves.emplace(entry.m_iID, iWave); !bNew)
                iCount += Report(out, sFile, sEntry,
                                 "the ID is given before, in wave " + std::to_string(seen->second));
            // A negative cap is reported here only; the tests for a cap above 0 below do not fire
            // for it.
            if (entry.m_iSoldierCount < 0 || entry.m_iSorcererCount < 0)
                iCount += Report(out, sFile, sEntry, "a cap is negative");
            // A charge needs soldier kinds even when the soldier cap is 0, so m_bCharge counts by
            // itself.
            if ((entry.m_iSoldierCount > 0 || entry.m_bCharge) && entry.m_lstSoldiers.empty())
                iCount += Report(out, sFile, sEntry, "soldiers are due but Soldiers lists no kind");
            if (entry.m_iSorcererCount > 0 && entry.m_lstSorcerers.empty())
                iCount +=
                    Report(out, sFile, sEntry, "sorcerers are due but Sorcerers lists no kind");
            if (entry.m_iSorcererCount > kMaxSorcerers) {
                iCount += Report(out, sFile, sEntry,
                                 "SorcererCount " + std::to_string(entry.m_iSorcererCount) +
                                     " is above " + std::to_string(kMaxSorcerers));
            }
            iCount += CheckKinds(entry.m_lstSoldiers, SoldierKind::Normal, SoldierKind::Leap,
                                 "Soldiers", sFile, sEntry, out);
            iCount += CheckKinds(entry.m_lstSorcerers, SoldierKind::SorcererFog,
                                 SoldierKind::SorcererWind, "Sorcerers", sFile, sEntry, out);
        }
    }
    return iCount;
}

// Walks the IDs the game expects, not the rows the file holds, so a missing row shows up as well
// as a wrong one. Rows with other IDs are found at the end by counting.
int DataChecker::CheckBonusTable(const BonusConfig& bonus, const std::string& sFile,
                                 std::ostream& out) {
    int iCount = 0;
    const int iRows = static_cast<int>(BonusType::Count);
    const int iLastWeapon = static_cast<int>(BonusType::Weapon_Poison);
    int iFound = 0;
    for (int iID = 0; iID < iRows; ++iID) {
        const std::string sRow = "TQ7BonusConfig/TQ7BonusDatas with ID " + std::to_string(iID);
        const BonusConfig::BonusData* row = bonus.GetBonusData(iID);
        if (!row) {
            // A missing row is one problem; `continue` skips the field tests, which would read
            // through the null pointer.
            iCount += Report(out, sFile, "TQ7BonusConfig",
                             "there is no row with ID " + std::to_string(iID));
            continue;
        }
        ++iFound;
        // GetIDByMagic finds a row by its magic number and answers its ID, so with the two equal
        // both lookups lead to the same row.
        if (row->m_iMagic != iID)
            iCount += Report(out, sFile, sRow,
                             "magic is " + std::to_string(row->m_iMagic) + ", not the ID");
        // The split rests on the order of BonusType: every ID up to Weapon_Poison is a weapon and
        // every later one a skill.
        const bool bWeapon = iID <= iLastWeapon;
        const int iKind = static_cast<int>(bWeapon ? BonusKind::Weapon : BonusKind::Skill);
        if (row->m_iType != iKind) {
            iCount += Report(out, sFile, sRow,
                             "type is " + std::to_string(row->m_iType) + ", not " +
                                 std::to_string(iKind) + (bWeapon ? " (weapon)" : " (skill)"));
        }
        if (row->m_sIcon.empty())
            iCount += Report(out, sFile, sRow, "icon is empty");
        // The panels draw the icon at three sizes.
        for (const char* suffix : {"", "_s", "_m"})
            if (!row->m_sIcon.empty() &&
                Resources::FindFile("sprites/" + row->m_sIcon + suffix, {".svg", ".png"}).empty())
                iCount +=
                    Report(out, sFile, sRow,
                           "icon names the sprite " + TableReader::Quote(row->m_sIcon + suffix) +
                               ", which does not exist");
        if (row->m_sName.empty())
            iCount += Report(out, sFile, sRow, "name is empty");
        if (row->m_sDesc.empty())
            iCount += Report(out, sFile, sRow, "desc is empty");
        // An empty list is handled apart from the value test below: GetLevelValue(0) would answer
        // -1, which a weapon is allowed, so the empty row would pass there.
        if (row->GetLevelCount() == 0) {
            iCount += Report(out, sFile, sRow, "levelVal holds no value");
        } else {
            // A level without its value would grant -1 (nothing) once the player reaches it.
            if (row->GetLevelCount() < ProfileConfig::kBonusLevels)
                iCount += Report(out, sFile, sRow,
                                 "levelVal holds " + std::to_string(row->GetLevelCount()) +
                                     " values, not one for each of the " +
                                     std::to_string(ProfileConfig::kBonusLevels) + " levels");
            // A weapon may be withheld with -1; anything else must grant something.
            const int iValue = row->GetLevelValue(0);
            // For a weapon -1 passes while 0 or -2 is reported; a skill needs at least 1.
            if (iValue <= 0 && !(bWeapon && iValue == -1))
                iCount += Report(out, sFile, sRow,
                                 "the level 0 value " + std::to_string(iValue) + " grants nothing");
        }
    }
    // With 13 rows in the table and 11 found above, 2 lie outside the range. However many there
    // are, they make one line and add 1 to the count.
    if (bonus.GetCount() > iFound) {
        iCount += Report(out, sFile, "TQ7BonusConfig",
                         std::to_string(bonus.GetCount() - iFound) +
                             " rows have an ID outside 0 to " + std::to_string(iRows - 1));
    }
    return iCount;
}

// Gathers the fixed keys and those the bonus rows name, then looks each one up. A key that several
// rows share is reported once for each use when it is missing.
int DataChecker::CheckLanguageTable(const LanguageConfig& language, const BonusConfig& bonus,
                                    const std::string& sFile, std::ostream& out) {
    int iCount = 0;
    std::vector<std::string> keys(TextKeys::kAll.begin(), TextKeys::kAll.end());
    for (int iID = 0; iID < static_cast<int>(BonusType::Count); ++iID) {
        // An absent row is passed over here, as are empty keys below, since CheckBonusTable
        // reports both against the bonus file.
        if (const BonusConfig::BonusData* row = bonus.GetBonusData(iID)) {
            keys.push_back(row->m_sName);
            keys.push_back(row->m_sDesc);
        }
    }
    for (const std::string& sKey : keys) {
        if (!sKey.empty() && !language.HasKey(sKey))
            iCount += Report(out, sFile, "Language",
                             "the key " + TableReader::Quote(sKey) + " is missing");
    }
    for (const char* sFormatKey : {"LevelTxt", "BonusSec"}) {
        // HasKey comes first because GetLanguageString answers the key itself for a missing text;
        // that would lack {0} and be reported as a bad text.
        if (language.HasKey(sFormatKey) &&
            language.GetLanguageString(sFormatKey).find("{0}") == std::string::npos) {
            iCount +=
                Report(out, sFile, "Language",
                       std::string("the text of \"") + sFormatKey + "\" lacks its placeholder {0}");
        }
    }
    return iCount;
}

// The answer is the sum over all files, with 0 when no problem was found. A file that fails to
// load does not stop the ones after it.
int DataChecker::CheckDataFolder(const std::string& sDir, std::ostream& out) {
    namespace fs = std::filesystem;
    const fs::path dir(sDir);
    int iCount = 0;

    BattleConfig battle;
    const fs::path battlePath = dir / "battleconfig.xml";
    if (LoadFile(battlePath, out, iCount, [&](const std::string& sText, const std::string& s) {
            battle.LoadFromText(sText, s);
            return true;
        }))
        iCount += CheckBattleTable(battle, battlePath.string(), out);

    // Outlives its own check because every language check below reads it. After a failed load it
    // holds the rows read until then, and only their keys are asked for.
    BonusConfig bonus;
    const fs::path bonusPath = dir / "bonusconfig.xml";
    if (LoadFile(bonusPath, out, iCount, [&](const std::string& sText, const std::string& s) {
            bonus.LoadFromText(sText, s);
            return true;
        }))
        iCount += CheckBonusTable(bonus, bonusPath.string(), out);

    // Language files by index; the default, 1, must be among them.
    std::map<int, fs::path> languages;
    // At most six digits, so std::stoi below cannot overflow: the highest index is 999999.
    const std::regex languageName("language([0-9]{1,6})\\.xml");
    std::error_code error;
    // With the error_code overload a folder that cannot be opened gives an empty walk instead of
    // an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
        std::smatch match;
        const std::string sName = entry.path().filename().string();
        if (std::regex_match(sName, match, languageName))
            languages.emplace(std::stoi(match[1].str()), entry.path());
    }
    // Adding the path although no such file was found makes LoadFile report it as missing, like
    // any other file.
    if (!languages.contains(1))
        languages.emplace(1, dir / "language1.xml");
    // The map is ordered, so languages are reported by rising number whatever order the folder
    // lists them in.
    for (const auto& [iIndex, path] : languages) {
        LanguageConfig language;
        if (LoadFile(path, out, iCount, [&](const std::string& sText, const std::string& s) {
                if (language.LoadFromText(sText, s))
                    return true;
                // LoadFromText only answers false here; raising turns that into a counted problem
                // and keeps the empty table from being checked key by key.
                throw DataLoadError(s, "", "there is no Language element");
            }))
            iCount += CheckLanguageTable(language, bonus, path.string(), out);
    }
    return iCount;
}
