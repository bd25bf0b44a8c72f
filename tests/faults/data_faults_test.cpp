// Damaged and oversized data: --check-data names every fault of every file with its element,
// never stops at the first or crashes on what is not a file; values that would exhaust the
// machine are faults for the check and are brought into range, with a log line, when loading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/BattleConfig.h"
#include "data/BonusConfig.h"
#include "data/DataChecker.h"
#include "data/DataLoadError.h"
#include "data/LanguageConfig.h"
#include "platform/core/Log.h"
#include "platform/services/Resources.h"
#include "tests/support/TextFile.h"

namespace {
namespace fs = std::filesystem;

// Builds one bonus row without line breaks. The id also goes into the name and the magic value, so
// rows with different ids differ in all three. sLevelVal is inserted as raw markup, so callers
// pass whole item elements.
std::string Row(int iID, int iType, const std::string& sLevelVal) {
    return "<TQ7BonusDatas><ID>" + std::to_string(iID) + "</ID><icon>i</icon><name>n" +
           std::to_string(iID) + "</name><desc>d</desc><type>" + std::to_string(iType) +
           "</type><magic>" + std::to_string(iID) + "</magic><levelVal>" + sLevelVal +
           "</levelVal></TQ7BonusDatas>";
}

std::string Bonus(const std::string& sRows) {
    return "<root><TQ7BonusConfig>" + sRows + "</TQ7BonusConfig></root>";
}

// Makes a language file with a single entry. Key and text are inserted without escaping, so they
// must not contain markup characters.
std::string Language(const std::string& sKey, const std::string& sText) {
    return "<root><Language><item><first>" + sKey + "</first><second>" + sText +
           "</second></item></Language></root>";
}

// Each test damages files in its own copy of the shipped data and leaves the others as they are.
// The tests that expect an exact number of problems therefore also depend on the shipped files
// having none.
class DataFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("crownkeep_data_faults_" + std::to_string(::getpid()));
        // A folder left by an earlier run with the same process id has to go first, because
        // copy_file fails when its target already exists.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const char* name :
             {"battleconfig.xml", "bonusconfig.xml", "language1.xml", "language2.xml"})
            fs::copy_file(fs::path(CROWNKEEP_ASSET_DIR) / "data" / name, m_dir / name);
        // The log is shared by the whole process. Clearing it keeps lines of an earlier test from
        // satisfying Log::Contains, and TearDown turns the echo back on for the tests that follow.
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        Log::SetEcho(true);
    }
    void Write(const std::string& sFile, const std::string& sText) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // a check on the next line reads the full text. Binary mode keeps the byte count exact.
        std::ofstream(m_dir / sFile, std::ios::binary | std::ios::trunc) << sText;
    }
    // Runs the check over the whole folder. The report is returned as text and the number of
    // problems comes back through iProblems.
    std::string Check(int& iProblems) {
        std::ostringstream out;
        iProblems = DataChecker::CheckDataFolder(m_dir.string(), out);
        return out.str();
    }
    fs::path m_dir;
};

TEST_F(DataFaultsTest, EveryFaultOfAFileIsNamedWithItsElementCountedFromOne) {
    std::string rows;
    // Ids 0 to 5 get type 0 and ids 6 to 10 get type 1, eleven rows in all.
    for (int id = 0; id <= 10; ++id)
        rows += Row(id, id <= 5 ? 0 : 1, "<item>1</item>");
    // Ids start at 0 but elements are counted from 1, so id 2 is element 3. The first type found
    // belongs to element 1 and the last item to element 11. The numbers 10 and 14 are the lengths
    // of the replaced texts and must change with them.
    rows.replace(rows.find("<ID>2</ID>"), 10, "<ID>two</ID>");
    rows.replace(rows.find("<type>0</type>"), 14, "<type>weapon</type>");
    rows.replace(rows.rfind("<item>1</item>"), 14, "<item>1e20</item>");
    Write("bonusconfig.xml", Bonus(rows));
    int iProblems = 0;
    const std::string report = Check(iProblems);
    for (const char* line :
         {"TQ7BonusDatas[1]/type (line 1): \"weapon\" is not a number",
          "TQ7BonusDatas[3]/ID (line 1): \"two\" is not a number",
          "TQ7BonusDatas[11]/levelVal/item[1] (line 1): \"1e20\" is out of range"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    // Only a lower bound, which leaves room for further faults caused by the same damage.
    EXPECT_GE(iProblems, 3);
}

TEST_F(DataFaultsTest, WhatIsNotAFileOrTooLargeIsAFaultNotACrash) {
    fs::remove(m_dir / "language2.xml");
    // A folder takes the place of the file, so the name exists but cannot be read as one.
    fs::create_directory(m_dir / "language2.xml");
    // One byte past the limit, the smallest size that must be refused.
    Write("battleconfig.xml", std::string(DataChecker::kMaxFileBytes + 1, ' '));
    int iProblems = 0;
    const std::string report = Check(iProblems);
    EXPECT_NE(report.find("language2.xml: this is not a file"), std::string::npos) << report;
    EXPECT_NE(report.find("battleconfig.xml: the file is 1048577 bytes, more than the 1048576"),
              std::string::npos)
        << report;
    // Exactly two: neither file may add a second fault, such as being missing or malformed, on top
    // of its own.
    EXPECT_EQ(iProblems, 2);
}

TEST_F(DataFaultsTest, ValuesThatWouldExhaustTheMachineAreFaultsAndClampedWhenLoading) {
    // Every row is run through both the loader and the check, and both must give the same fault
    // text. The chest row is limited twice: 1000000000 is first cut to 999 by the general range,
    // then 999 to 8 by the range for slots, so the expected line speaks of 999.
    struct Case {
        const char* what;
        std::string levelVal;
        int iID;
        int iLoaded;        // the level 0 value the game uses
        const char* fault;  // the check's line
    } cases[] = {
        {"amount overflowing the counts", "<item>2000000000</item>", 0, 999,
         "2000000000 is outside -1 to 999; 999 is used"},
        {"amount at the low end", "<item>-2147483648</item>", 1, -1,
         "-2147483648 is outside -1 to 999; -1 is used"},
        {"chest slots by the billion", "<item>1000000000</item>", 10, 8,
         "999 is outside 0 to 8; 8 is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string rows;
        for (int id = 0; id <= 10; ++id)
            rows += Row(id, id <= 5 ? 0 : 1, id == c.iID ? c.levelVal : "<item>1</item>");
        // Without this, a line logged for an earlier case could satisfy the search below.
        Log::Clear();
        BonusConfig bonus;
        bonus.LoadFromText(Bonus(rows), "data/bonusconfig");
        EXPECT_EQ(bonus.GetBonusData(c.iID)->GetLevelValue(0), c.iLoaded);
        EXPECT_TRUE(Log::Contains(c.fault));

        Write("bonusconfig.xml", Bonus(rows));
        int iProblems = 0;
        const std::string report = Check(iProblems);
        EXPECT_NE(report.find(c.fault), std::string::npos) << report;
    }

    // Texts: a pad of a billion digits, a caption of twenty thousand lines.
    LanguageConfig language;
    language.LoadFromText(Language("LevelTxt", "{0}{0:D999999999}"), "data/language1");
    // Only the pad width is cut, to 12. The plain placeholder and the rest of the text stay as
    // they were.
    EXPECT_EQ(language.GetLanguageString("LevelTxt"), "{0}{0:D12}");
    std::string lines(20000, '\n');
    language.LoadFromText(Language("PrivacyText", "a" + lines + "b"), "data/language1");
    const std::string text = language.GetLanguageString("PrivacyText");
    // Lines are separated by breaks, so a text of N lines holds N - 1 of them. With the limit of
    // 24 that the check reports below, 23 breaks remain.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), LanguageConfig::kMaxTextLines - 1);
    // Loads the same key into the same object again, so the new text has to replace the earlier
    // one. Each character is one byte, so the cut falls exactly on the limit.
    language.LoadFromText(Language("PrivacyText", std::string(100000, 'x')), "data/language1");
    EXPECT_EQ(language.GetLanguageString("PrivacyText").size(), LanguageConfig::kMaxTextBytes);

    // One text carries both faults, and both must be reported: too many lines may not hide the bad
    // pad width.
    Write("language2.xml", Language("LevelTxt", "{0:D999999999}" + lines + "x"));
    int iProblems = 0;
    const std::string report = Check(iProblems);
    EXPECT_NE(report.find("language2.xml: Language/item[1]/second: the text has more than 24 "
                          "lines"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("999999999 is outside"), std::string::npos) << report;
}
TEST_F(DataFaultsTest, EveryKeyTheScreensLookUpIsAskedFor) {
    std::string text = TextFile::Read(m_dir / "language1.xml");
    for (const char* key : {"GameOverWin", "Paused", "GameName"}) {
        // Searching with the tags around it matches the whole key and not a longer one that
        // contains it.
        const size_t at = text.find(std::string("<first>") + key + "</first>");
        ASSERT_NE(at, std::string::npos) << key;
        // The 7 skips the opening tag "<first>". The key is renamed, for example from Paused to
        // GonePaused, so the file stays well formed and only the lookup fails.
        text.replace(at + 7, std::strlen(key), std::string("Gone") + key);
    }
    TextFile::Write(m_dir / "language1.xml", text);
    int iProblems = 0;
    const std::string report = Check(iProblems);
    for (const char* key : {"GameOverWin", "Paused", "GameName"})
        EXPECT_NE(report.find(std::string("the key \"") + key + "\" is missing"), std::string::npos)
            << key << "\n"
            << report;
    // Exactly one problem for each renamed key. The new names are not counted as faults, and the
    // untouched language2.xml adds none.
    EXPECT_EQ(iProblems, 3);
}
// The game's own load names a file past the size limit as too large, not as missing.
TEST_F(DataFaultsTest, AFileTooLargeIsNamedSoWhenTheGameLoadsIt) {
    // The game looks for its files in a data folder below the root, unlike the check, which is
    // given the folder itself.
    fs::create_directories(m_dir / "data");
    // 2 << 20 is 2097152 bytes, twice the limit.
    std::ofstream(m_dir / "data" / "battleconfig.xml") << std::string(2 << 20, ' ');
    Resources::SetRoots(m_dir.string());
    BattleConfig battle;
    std::string what;
    // If nothing is thrown, what stays empty and the comparison at the end fails, so a load that
    // succeeds is caught too.
    try {
        battle.Initialize();
    } catch (const DataLoadError& e) {
        what = e.what();
    }
    // The roots are shared by the process and are reset before this test's folder is deleted, so
    // later tests do not look for resources in it.
    Resources::SetRoots("");
    EXPECT_EQ(what, "data/battleconfig: the data file is larger than 1048576 bytes");
}
}  // namespace
