/*
 * Checks that the language, bonus and battle tables read their XML by the rules the game data
 * relies on, and that the data checker reports problems in a data folder. Small helpers build XML
 * text in memory; the tests pass it to LoadFromText with a path that serves to name the file in
 * error messages, and LoadError turns a raised error into text that can be compared. Tests that go
 * through resource paths use a fixture that quiets the log. The checker tests read the shipped
 * files in place or as edited copies in a temporary folder, so some expectations depend on the
 * exact content of those files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/BattleConfig.h"
#include "data/BonusConfig.h"
#include "data/DataChecker.h"
#include "data/DataLoadError.h"
#include "data/LanguageConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "tests/support/TextFile.h"

namespace fs = std::filesystem;

namespace {

// CROWNKEEP_ASSET_DIR has to be a string literal given by the build: the two literals are joined
// at compile time, which would not work with a variable.
const std::string kDataDir = CROWNKEEP_ASSET_DIR "/data";

// Key and text go in without XML escaping, so a test that needs & or < in them must pass the
// escaped form.
std::string Item(const std::string& sKey, const std::string& sText) {
    return "<item><first>" + sKey + "</first><second>" + sText + "</second></item>";
}

// Puts Language one level below the root, where the table looks for it when the text has a single
// top element.
std::string LanguageFile(const std::string& sItems) {
    return "<?xml version=\"1.0\"?><LanguageConfig><Language>" + sItems +
           "</Language></LanguageConfig>";
}

// sExtra is raw XML after the two numbers, so a test can add fields, repeat them or slip in
// elements the table does not know.
std::string BonusRow(int iID, int iMagic, const std::string& sExtra = "") {
    return "<TQ7BonusDatas><ID>" + std::to_string(iID) + "</ID><magic>" + std::to_string(iMagic) +
           "</magic>" + sExtra + "</TQ7BonusDatas>";
}

// Both wrappers are needed: with TQ7BonusConfig as the root itself the table finds no rows.
std::string BonusFile(const std::string& sRows) {
    return "<BonusConfig><TQ7BonusConfig>" + sRows + "</TQ7BonusConfig></BonusConfig>";
}

// Adds no field of its own, so a test can leave out WaveID or ID and see the default used.
std::string WaveEntry(const std::string& sFields) {
    return "<WaveData>" + sFields + "</WaveData>";
}

// The number of times decides how many waves exist: {30, 45} gives waves 0 and 1, and an entry
// that names any other wave makes the load fail.
std::string BattleFile(const std::vector<int>& times, const std::string& sEntries) {
    std::string text = "<BattleConfig><WaveTime>";
    for (int iTime : times)
        text += "<item>" + std::to_string(iTime) + "</item>";
    return text + "</WaveTime><WaveDatas>" + sEntries + "</WaveDatas></BattleConfig>";
}

// Runs `load` and answers the message of the DataLoadError it raises ("" when none).
template <typename Load>
std::string LoadError(Load load) {
    // Only DataLoadError is caught. Any other exception leaves the helper and fails the test, so
    // it cannot pass for "no error".
    try {
        load();
    } catch (const DataLoadError& error) {
        return error.what();
    }
    return "";
}

// Looks up files through the resource paths; the lookups of missing files log warnings.
class ResourceFiles : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    // The echo setting outlives the fixture object, so it is switched on again for the tests that
    // run later in the same process.
    void TearDown() override { Log::SetEcho(true); }
};

}  // namespace

// --- language table ---

TEST(LanguageConfig, StringsByKeyAndTheKeyItselfWhenMissing) {
    LanguageConfig language;
    EXPECT_TRUE(language.LoadFromText(
        LanguageFile(Item("StartGame", " Start ") + Item("LevelTxt", "(Lv.{0})")),
        "data/language1"));
    // The spaces around the text in the file are trimmed.
    EXPECT_EQ(language.GetLanguageString("StartGame"), "Start");
    EXPECT_EQ(language.GetLanguageString("LevelTxt"), "(Lv.{0})");
    // The lookup answers the key itself when there is no such string, so its result alone does not
    // tell a missing key from a text equal to its key; HasKey does.
    EXPECT_EQ(language.GetLanguageString("PlayBtn"), "PlayBtn");
    EXPECT_FALSE(language.HasKey("PlayBtn"));
    EXPECT_EQ(LanguageConfig::ResourcePath(1), "data/language1");
    EXPECT_EQ(LanguageConfig::ResourcePath(0), "data/language0");
}

TEST(LanguageConfig, KeyAndTextCarryOverBetweenItems) {
    LanguageConfig language;
    // The reader keeps the last key and text while it walks the items. A comes before any text and
    // gets "", B sets the text to "b", and C has no second element, so it takes over that "b".
    ASSERT_TRUE(language.LoadFromText(
        LanguageFile("<item><first>A</first></item>" + Item("B", "b") +
                     "<item><first>C</first></item><other><first>D</first></other>"),
        "data/language1"));
    EXPECT_TRUE(language.HasKey("A"));
    EXPECT_EQ(language.GetLanguageString("A"), "");
    EXPECT_EQ(language.GetLanguageString("C"), "b");
    EXPECT_FALSE(language.HasKey("D"));  // only items count
}

TEST(LanguageConfig, DuplicateKeyNamesFileElementAndKeyAndKeepsEarlierStrings) {
    LanguageConfig language;
    // The third item repeats A. Items are counted from 1 in the message, hence item[3], and B
    // stays because it was stored before the error.
    const std::string message = LoadError([&] {
        language.LoadFromText(LanguageFile(Item("A", "a") + Item("B", "b") + Item("A", "c")),
                              "data/language2");
    });
    EXPECT_EQ(message, "data/language2: Language/item[3]: the key \"A\" is given twice");
    EXPECT_EQ(language.GetLanguageString("B"), "b");
    // An item without "first" repeats the previous key.
    EXPECT_NE(LoadError([&] {
                  // The second item brings no key, so "A" is still the current one and storing it
                  // again counts as a duplicate.
                  language.LoadFromText(
                      LanguageFile(Item("A", "a") + "<item><second>x</second></item>"),
                      "data/language1");
              }),
              "");
}

TEST(LanguageConfig, TheLanguageElementIsLookedForUnderTheTopElement) {
    // A missing Language element is answered with false, not with a DataLoadError, so callers have
    // to look at the result.
    LanguageConfig language;
    // A single top-level element is the parse result itself; its own name is not examined.
    EXPECT_FALSE(language.LoadFromText("<Language>" + Item("A", "a") + "</Language>", "f"));
    EXPECT_FALSE(language.HasKey("A"));
    // Several top-level elements are wrapped, so Language may then stand at the top.
    EXPECT_TRUE(language.LoadFromText("<Language>" + Item("A", "a") + "</Language><x />", "f"));
    EXPECT_TRUE(language.HasKey("A"));
    // Loading starts from an empty table.
    EXPECT_FALSE(language.LoadFromText("<r />", "f"));
    // The load just above failed, yet the A from the load before it is gone: the table is emptied
    // before the text is searched.
    EXPECT_FALSE(language.HasKey("A"));
}

TEST_F(ResourceFiles, LanguageFileThatDoesNotExistRaisesAfterClearing) {
    LanguageConfig language;
    // Puts a string in first, so that the last check can show the failed load removed it.
    language.LoadFromText(LanguageFile(Item("A", "a")), "f");
    EXPECT_EQ(LoadError([&] { language.LoadLanguageFile(99); }),
              "data/language99: the data file is missing");
    EXPECT_FALSE(language.HasKey("A"));
}

// --- bonus table ---

TEST(BonusConfig, ElevenRowsUnderTheRootElement) {
    // Ids and magics both run from 0 to 10, so 11 is the first id without a row.
    std::string rows;
    for (int i = 0; i < 11; ++i)
        rows += BonusRow(i, i, "<icon>icon_" + std::to_string(i) + "</icon>");
    BonusConfig bonus;
    bonus.LoadFromText(BonusFile(rows), "data/bonusconfig");
    EXPECT_EQ(bonus.GetCount(), 11);
    ASSERT_NE(bonus.GetBonusData(3), nullptr);
    EXPECT_EQ(bonus.GetBonusData(3)->m_sIcon, "icon_3");
    EXPECT_EQ(bonus.GetIDByMagic(9), 9);
    EXPECT_EQ(bonus.GetBonusData(11), nullptr);
    EXPECT_EQ(bonus.GetIDByMagic(42), -1);

    // The same rows without the outer element: the root's own name is not examined, so nothing is
    // found. That is no error, just an empty table.
    BonusConfig topLevel;
    topLevel.LoadFromText("<TQ7BonusConfig>" + rows + "</TQ7BonusConfig>", "data/bonusconfig");
    EXPECT_EQ(topLevel.GetCount(), 0);
}

TEST(BonusConfig, RowFieldsDefaultsAndLevelValues) {
    BonusConfig bonus;
    // A repeated single field overwrites the earlier one, while a repeated levelVal adds to the
    // list. Elements the table does not know are passed over, both in a row and inside levelVal.
    // Ids 4 and 2 share magic 6 in that order, so a search by lowest id would give a different
    // answer from one by load order.
    bonus.LoadFromText(
        BonusFile(BonusRow(4, 6,
                           "<icon>a</icon><icon> icon_magnet </icon><name>MagnetName</name>"
                           "<desc>MagnetDesc</desc><type>1</type><levelVal><item>15</item>"
                           "<item>20</item><other>7</other></levelVal><levelVal><item>2.9</item>"
                           "<item>-1.5</item></levelVal><unknown>x</unknown>") +
                  BonusRow(2, 6) + "<TQ7BonusDatas />"),
        "data/bonusconfig");
    ASSERT_EQ(bonus.GetCount(), 3);
    const BonusConfig::BonusData& row = *bonus.GetBonusData(4);
    EXPECT_EQ(row.m_sIcon, "icon_magnet");  // the later field wins, trimmed
    EXPECT_EQ(row.m_sName, "MagnetName");
    EXPECT_EQ(row.m_sDesc, "MagnetDesc");
    EXPECT_EQ(row.m_iType, 1);
    EXPECT_EQ(row.m_iMagic, 6);
    // The two levelVal blocks give 15, 20 and then 2 and -1; 2.9 and -1.5 lose their fractions,
    // and the 7 in the other element is not counted.
    ASSERT_EQ(row.GetLevelCount(), 4);
    EXPECT_EQ(row.GetLevelValue(0), 15);
    EXPECT_EQ(row.GetLevelValue(1), 20);
    EXPECT_EQ(row.GetLevelValue(2), 2);
    // This -1 is a real value, read from -1.5. The -1 for indexes 4 and -1 below means there is no
    // such level, so only GetLevelCount tells the two apart.
    EXPECT_EQ(row.GetLevelValue(3), -1);
    EXPECT_EQ(row.GetLevelValue(4), -1);
    EXPECT_EQ(row.GetLevelValue(-1), -1);
    // Two rows with the same magic: the first loaded wins.
    EXPECT_EQ(bonus.GetIDByMagic(6), 4);

    // A self-closing row is a row with every field at its default.
    const BonusConfig::BonusData& empty = *bonus.GetBonusData(0);
    // The row has no ID element, so its id is the default 0 and it is found under 0. A second row
    // without an ID would clash with it.
    EXPECT_EQ(empty.m_sIcon, "");
    EXPECT_EQ(empty.m_iType, 0);
    EXPECT_EQ(empty.GetLevelCount(), 0);
    EXPECT_EQ(empty.GetLevelValue(0), -1);
}

TEST(BonusConfig, LoadErrorsNameFileElementAndValue) {
    // rowsKept is the number of rows still in the table after the error, which shows how far the
    // load came.
    struct Case {
        std::string rows;
        std::string message;
        int rowsKept;
    };
    // Rows and items are counted from 1. In the first case ids 1 and 0 are stored before the third
    // row repeats 1, so two rows stay. An ID element that is present but empty is an error, unlike
    // a missing one, which means 0. 1e10 is a well-formed number but too large for a 32-bit
    // integer.
    const Case cases[] = {
        {BonusRow(1, 1) + BonusRow(0, 0) + BonusRow(1, 7),
         "data/bonusconfig: TQ7BonusConfig/TQ7BonusDatas[3]: the bonus id 1 is given twice", 2},
        {BonusRow(0, 0, "<type>weapon</type>"),
         "data/bonusconfig: TQ7BonusConfig/TQ7BonusDatas[1]/type (line 1): \"weapon\" is not a "
         "number",
         0},
        {BonusRow(0, 0) + "<TQ7BonusDatas><ID></ID></TQ7BonusDatas>",
         "data/bonusconfig: TQ7BonusConfig/TQ7BonusDatas[2]/ID (line 1): \"\" is not a number", 1},
        {BonusRow(0, 0, "<levelVal><item>5</item><item>1e10</item></levelVal>"),
         "data/bonusconfig: TQ7BonusConfig/TQ7BonusDatas[1]/levelVal/item[2] (line 1): \"1e10\" is "
         "out of "
         "range",
         0},
    };
    // Each case gets a new table, so rows kept from one cannot count in the next.
    for (const Case& c : cases) {
        BonusConfig bonus;
        EXPECT_EQ(LoadError([&] { bonus.LoadFromText(BonusFile(c.rows), "data/bonusconfig"); }),
                  c.message);
        // A row whose field cannot be read is not stored in part: the second and fourth cases fail
        // inside their first row and keep none.
        EXPECT_EQ(bonus.GetCount(), c.rowsKept) << c.message;
    }
}

// --- wave table ---

TEST(BattleConfig, WavesAndTheirEntries) {
    BattleConfig battle;
    // Two times make two waves. The first entry gives Soldiers twice, and the lists are joined in
    // file order: 0, 1 and then 1 again.
    battle.LoadFromText(
        BattleFile({30, 45},
                   WaveEntry("<ID>7</ID><WaveID>0</WaveID><SoldierCount>3</SoldierCount>"
                             "<Soldiers><item>0</item><item>1</item></Soldiers>"
                             "<Soldiers><item>1</item></Soldiers><SorcererCount>2</SorcererCount>"
                             "<Sorcerers><item>6</item><item>7</item></Sorcerers>"
                             "<IsCharge>1</IsCharge>") +
                       WaveEntry("<WaveID>1</WaveID><IsCharge>0</IsCharge>") +
                       WaveEntry("<ID>9</ID>")),
        "data/battleconfig");
    ASSERT_EQ(battle.WaveCount(), 2);
    EXPECT_EQ(battle.GetWaveTime(0), 30);
    EXPECT_EQ(battle.GetWaveTime(1), 45);
    EXPECT_EQ(battle.GetWaveTime(2), -1);
    EXPECT_EQ(battle.GetWaveTime(-1), -1);
    EXPECT_EQ(battle.GetWaveDataCount(0), 2);  // the entry without WaveID belongs to wave 0
    EXPECT_EQ(battle.GetWaveDataCount(1), 1);

    // Entry indexes count within a wave, not through the file: the third entry written is the
    // second of wave 0, reached below as (0, 1).
    const BattleConfig::WaveData& first = battle.GetWaveData(0, 0);
    EXPECT_EQ(first.m_iID, 7);
    EXPECT_EQ(first.m_iSoldierCount, 3);
    EXPECT_EQ(first.m_lstSoldiers, (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(first.m_iSorcererCount, 2);
    EXPECT_EQ(first.m_lstSorcerers, (std::vector<int32_t>{6, 7}));
    EXPECT_TRUE(first.m_bCharge);
    EXPECT_FALSE(battle.GetWaveData(1, 0).m_bCharge);
    EXPECT_EQ(battle.GetWaveData(0, 1).m_iID, 9);

    // Indexes that name no entry answer an entry that creates nothing.
    const std::pair<int, int> kNoEntry[] = {{0, 2}, {2, 0}, {-1, 0}, {0, -1}};
    // The pairs are one past the last entry of wave 0, one past the last wave, a negative wave and
    // a negative entry.
    for (const auto& [iWave, iData] : kNoEntry) {
        // The answer is a reference even when the indexes name nothing, so callers need no null
        // check; zero counts and empty lists make such an entry harmless to use.
        const BattleConfig::WaveData& none = battle.GetWaveData(iWave, iData);
        EXPECT_EQ(none.m_iSoldierCount, 0);
        EXPECT_EQ(none.m_iSorcererCount, 0);
        EXPECT_TRUE(none.m_lstSoldiers.empty());
        EXPECT_FALSE(none.m_bCharge);
    }
}

TEST(BattleConfig, RandomEntryIndexes) {
    BattleConfig battle;
    battle.LoadFromText(
        BattleFile({10, 10, 10}, WaveEntry("<WaveID>0</WaveID>") + WaveEntry("<WaveID>0</WaveID>") +
                                     WaveEntry("<WaveID>1</WaveID>")),
        "data/battleconfig");
    // A fixed seed makes the draws the same on each run. If both entries are equally likely, 100
    // draws miss one of them with a chance of 2 in 2^100, so the set below should hold both.
    Random::InitState(7);
    std::set<int> drawn;
    for (int i = 0; i < 100; ++i)
        drawn.insert(battle.GetRandomWaveDataIndex(0));
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));
    EXPECT_EQ(battle.GetRandomWaveDataIndex(1), 0);
    // Wave 2 exists because three times were given, so the answer is 0 and not the -1 of wave 3,
    // which does not exist. An answer of 0 therefore does not prove that there is an entry.
    EXPECT_EQ(battle.GetRandomWaveDataIndex(2), 0);  // no entries
    EXPECT_EQ(battle.GetRandomWaveDataIndex(3), -1);
    EXPECT_EQ(battle.GetRandomWaveDataIndex(-1), -1);
}

TEST(BattleConfig, NumbersAreTruncatedTowardZero) {
    // Truncation differs from rounding down for negative numbers: -1.5 becomes -1, not -2, and
    // -0.9 becomes 0. Surrounding spaces, a plus sign and an exponent are accepted.
    const std::pair<const char*, int> numbers[] = {{"2.9", 2},  {"-1.5", -1}, {"7", 7}, {" 3 ", 3},
                                                   {"1e1", 10}, {"-0.9", 0},  {"+4", 4}};
    for (const auto& [text, value] : numbers) {
        BattleConfig battle;
        battle.LoadFromText(
            BattleFile({10}, WaveEntry(std::string("<SoldierCount>") + text + "</SoldierCount>")),
            "data/battleconfig");
        EXPECT_EQ(battle.GetWaveData(0, 0).m_iSoldierCount, value) << text;
    }
    // Whole numbers are read as such, never through a float that would round them.
    for (const auto& [text, value] :
         {std::pair{"16777217", 16777217}, std::pair{"2147483647", INT32_MAX}}) {
        // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; it would come
        // back as 16777216. 2147483647 would round up to 2^31, which no longer fits an int32_t.
        BattleConfig battle;
        battle.LoadFromText(BattleFile({10}, WaveEntry(std::string("<ID>") + text + "</ID>")),
                            "data/battleconfig");
        EXPECT_EQ(battle.GetWaveData(0, 0).m_iID, value) << text;
    }
}

TEST(BattleConfig, LoadErrorsNameFileElementAndValue) {
    struct Case {
        std::string text;
        std::string message;
    };
    // With one time only wave 0 exists, so both 5 and -1 are refused. 3e9 is above 2147483647, and
    // 1e99 does not even fit a float, yet both get the same message. A long bad value is cut in
    // the message: of 60 nines and an x, the first 40 characters are quoted, followed by three
    // dots.
    const Case cases[] = {
        {BattleFile({10}, WaveEntry("<WaveID>0</WaveID>") + WaveEntry("<WaveID>5</WaveID>")),
         "data/battleconfig: WaveDatas/WaveData[2]/WaveID: the wave 5 does not exist (1 waves)"},
        {BattleFile({10}, WaveEntry("<WaveID>-1</WaveID>")),
         "data/battleconfig: WaveDatas/WaveData[1]/WaveID: the wave -1 does not exist (1 waves)"},
        {BattleFile({10, 20}, WaveEntry("<SoldierCount>many</SoldierCount>")),
         "data/battleconfig: WaveDatas/WaveData[1]/SoldierCount (line 1): \"many\" is not a "
         "number"},
        {BattleFile({10}, WaveEntry("<Sorcerers><item>6</item><item>wind</item></Sorcerers>")),
         "data/battleconfig: WaveDatas/WaveData[1]/Sorcerers/item[2] (line 1): \"wind\" is not a "
         "number"},
        {"<b><WaveTime><item>10</item><item>3e9</item></WaveTime></b>",
         "data/battleconfig: WaveTime/item[2] (line 1): \"3e9\" is out of range"},
        {"<b><WaveTime><item>1e99</item></WaveTime></b>",
         "data/battleconfig: WaveTime/item[1] (line 1): \"1e99\" is out of range"},
        {BattleFile({10}, WaveEntry("<IsCharge>" + std::string(60, '9') + "x</IsCharge>")),
         "data/battleconfig: WaveDatas/WaveData[1]/IsCharge (line 1): \"" + std::string(40, '9') +
             "...\" is not a number"},
    };
    for (const Case& c : cases) {
        BattleConfig battle;
        EXPECT_EQ(LoadError([&] { battle.LoadFromText(c.text, "data/battleconfig"); }), c.message);
    }

    // What was read before the error stays.
    BattleConfig partial;
    // The first case has a good entry for wave 0 and then one for wave 5. The message is dropped
    // here, since only what the table holds afterwards matters.
    LoadError([&] { partial.LoadFromText(cases[0].text, "data/battleconfig"); });
    EXPECT_EQ(partial.WaveCount(), 1);
    EXPECT_EQ(partial.GetWaveDataCount(0), 1);
}

TEST(BattleConfig, EntriesAreReadOnlyWhenWaveTimeExists) {
    BattleConfig battle;
    // WaveID 5 would raise an error if the entry were read, as no wave exists. The load passing
    // quietly shows that WaveDatas is skipped as a whole.
    battle.LoadFromText("<b><WaveDatas>" + WaveEntry("<WaveID>5</WaveID>") + "</WaveDatas></b>",
                        "data/battleconfig");
    EXPECT_EQ(battle.WaveCount(), 0);
    EXPECT_EQ(battle.GetRandomWaveDataIndex(0), -1);
}

// --- the shipped files ---

TEST_F(ResourceFiles, ShippedFilesLoadThroughTheirResourcePaths) {
    LanguageConfig language;
    BonusConfig bonus;
    BattleConfig battle;
    for (int iLang : {1, 2}) {
        // One table serves both languages. This works because each load empties it first;
        // otherwise the second file's keys would be reported as duplicates.
        EXPECT_TRUE(language.LoadLanguageFile(iLang));
        // A missing key would answer "StartGame" itself, so any other text proves that the key was
        // found.
        EXPECT_NE(language.GetLanguageString("StartGame"), "StartGame");
    }
    // Initialize is not asked for a result: a load error would come out as an exception and fail
    // the test.
    bonus.Initialize();
    battle.Initialize();
    EXPECT_EQ(bonus.GetCount(), 11);
    EXPECT_GE(battle.WaveCount(), 12);
}

TEST(DataChecker, ShippedFilesPass) {
    std::ostringstream out;
    // The return value is the number of problems and the stream gets a line for each, so a good
    // folder gives 0 and no text.
    EXPECT_EQ(DataChecker::CheckDataFolder(kDataDir, out), 0);
    EXPECT_EQ(out.str(), "");
}

TEST(DataChecker, ShippedCampaignRisesAndIntroducesEveryKindInTurn) {
    BattleConfig battle;
    battle.LoadFromText(TextFile::Read(kDataDir + "/battleconfig.xml"), "battleconfig.xml");
    // Stops the test here if the table is too short, as the checks below would only add noise.
    ASSERT_GE(battle.WaveCount(), 12);

    int iSeconds = 0;
    int iPreviousCap = 0;
    int iChargeWaves = 0;
    int iFirstSorcererWave = -1;
    // One slot for each kind, 0 to 5 for soldiers and 6 to 7 for sorcerers; -1 means not met yet.
    std::vector<int> firstWaveOfKind(8, -1);
    for (int iWave = 0; iWave < battle.WaveCount(); ++iWave) {
        iSeconds += battle.GetWaveTime(iWave);
        // The entry of a wave is drawn at random, so it takes at least two for the wave to vary.
        EXPECT_GE(battle.GetWaveDataCount(iWave), 2) << "wave " << iWave;
        // The cap of a wave is the largest soldier count among its entries: counts of 4 and 6
        // would give 6, whichever entry is drawn in play.
        int iCap = 0;
        bool bCharge = false;
        for (int iData = 0; iData < battle.GetWaveDataCount(iWave); ++iData) {
            const BattleConfig::WaveData& entry = battle.GetWaveData(iWave, iData);
            iCap = std::max(iCap, entry.m_iSoldierCount);
            bCharge = bCharge || entry.m_bCharge;
            std::vector<int32_t> kinds = entry.m_lstSoldiers;
            kinds.insert(kinds.end(), entry.m_lstSorcerers.begin(), entry.m_lstSorcerers.end());
            for (int32_t iKind : kinds) {
                // Must come before the indexing below, which has eight slots; a bad kind ends the
                // test instead of writing outside the vector.
                ASSERT_TRUE(iKind >= 0 && iKind < 8) << iKind;
                // Waves are visited in rising order, so the first one written is the earliest and
                // later ones must not replace it.
                if (firstWaveOfKind[iKind] == -1)
                    firstWaveOfKind[iKind] = iWave;
            }
            // Goes by the count, not the list, because an entry may name sorcerer kinds and still
            // have a count of 0.
            if (entry.m_iSorcererCount > 0 && iFirstSorcererWave == -1)
                iFirstSorcererWave = iWave;
        }
        // Neighbouring waves may share a cap but it may not fall. That alone would also pass a
        // flat campaign, so the check after the loop wants the last cap above the first entry's
        // count.
        EXPECT_GE(iCap, iPreviousCap) << "wave " << iWave;
        iPreviousCap = iCap;
        // Counts waves, not entries: one charging entry is enough, and several in a wave still add
        // 1.
        iChargeWaves += bCharge ? 1 : 0;
    }
    // About eight to ten minutes, the last enemies included.
    EXPECT_GE(iSeconds, 8 * 60 - 30);
    // Together with the line above this allows 450 to 570 seconds of wave time.
    EXPECT_LE(iSeconds, 9 * 60 + 30);
    EXPECT_GT(iPreviousCap, battle.GetWaveData(0, 0).m_iSoldierCount);
    EXPECT_GE(iChargeWaves, 3);
    // The soldier kinds come one after another, the sorcerers from the early middle on.
    for (int iKind = 1; iKind < 6; ++iKind)
        EXPECT_GT(firstWaveOfKind[iKind], firstWaveOfKind[iKind - 1]) << "kind " << iKind;
    // Closes a gap in the loop above. A later kind that never appears stays at -1 and fails the
    // comparison there, but a missing kind 0 would leave -1 for kind 1 to beat.
    EXPECT_EQ(firstWaveOfKind[0], 0);
    EXPECT_GE(iFirstSorcererWave, 3);
    // For a campaign of 12 waves the first sorcerers have to come in waves 3 to 6, counted from 0.
    EXPECT_LE(iFirstSorcererWave, battle.WaveCount() / 2);
    EXPECT_NE(firstWaveOfKind[6], -1);
    EXPECT_NE(firstWaveOfKind[7], -1);
}

// Gives each test its own copy of the four shipped files, so it can edit or delete them without
// touching the originals. SetUp may be called again within a test to get back to unchanged files.
class DataCheckerFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test programs that run at the same time out of each
        // other's folder.
        m_dir = fs::temp_directory_path() /
                ("datachecker_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Has to come before the copying: copy_file raises an error when the target exists, as it
        // does after a crashed run or when a test calls SetUp a second time.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const char* name :
             {"battleconfig.xml", "bonusconfig.xml", "language1.xml", "language2.xml"})
            fs::copy_file(fs::path(kDataDir) / name, m_dir / name);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Replaces every `from` with `to` in one file of the folder; `from` must occur.
    void Edit(const std::string& sFile, const std::string& from, const std::string& to) {
        std::string text = TextFile::Read(m_dir / sFile);
        // In a helper, ASSERT leaves only the helper. The calling test is marked as failed but
        // goes on with the file unchanged.
        ASSERT_NE(text.find(from), std::string::npos) << from;
        // The search goes on behind the inserted text. This matters when `to` contains `from`, as
        // in the case that turns one </WaveDatas> into two: starting again at the same place would
        // never end.
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        // Binary mode keeps line ends and odd bytes such as NUL as they are. The stream is a
        // temporary, so the file is written and closed by the end of the statement, before the
        // checker reads it.
        std::ofstream(m_dir / sFile, std::ios::binary | std::ios::trunc) << text;
    }

    fs::path m_dir;
};

TEST_F(DataCheckerFolder, ReportsEachProblemWithItsFileAndElement) {
    // `to` is a std::string because one case holds a NUL byte, where a plain C string would end.
    // `expected` may be just a part of the line.
    struct Case {
        const char* file;
        std::string from;
        std::string to;
        std::string expected;  // one line of the report, after the folder
    };
    // The searched texts, tabs and line breaks included, and the line numbers in the messages come
    // from the shipped files, so a change to those files may need a change here. Edit replaces
    // each occurrence, so one case can cause many problems; renaming WaveID, for example, touches
    // all entries, and only the message for the first is looked for.
    const Case cases[] = {
        {"bonusconfig.xml", "<magic>3</magic>", "<magic>4</magic>",
         "bonusconfig.xml: TQ7BonusConfig/TQ7BonusDatas with ID 3: magic is 4, not the ID"},
        {"bonusconfig.xml", "<type>1</type>\n\t\t\t<magic>10</magic>",
         "<type>0</type>\n\t\t\t<magic>10</magic>",
         "bonusconfig.xml: TQ7BonusConfig/TQ7BonusDatas with ID 10: type is 0, not 1 (skill)"},
        {"bonusconfig.xml", "<ID>8</ID>", "<ID>11</ID>",
         "bonusconfig.xml: TQ7BonusConfig: there is no row with ID 8"},
        {"bonusconfig.xml",
         "<levelVal>\n\t\t\t\t<item>15</item>\n\t\t\t\t<item>18</item>\n\t\t\t\t<item>22</item>"
         "\n\t\t\t\t<item>26</item>\n\t\t\t</levelVal>",
         "<levelVal />",
         "bonusconfig.xml: TQ7BonusConfig/TQ7BonusDatas with ID 0: levelVal holds no value"},
        {"bonusconfig.xml", "<item>60</item>", "<item>0</item>",
         "bonusconfig.xml: TQ7BonusConfig/TQ7BonusDatas with ID 9: the level 0 value 0 grants "
         "nothing"},
        {"bonusconfig.xml", "<ID>5</ID>", "<ID>five</ID>",
         "bonusconfig.xml: TQ7BonusConfig/TQ7BonusDatas[6]/ID (line 84): \"five\" is not a number"},
        {"battleconfig.xml", "<item>0</item>\n\t\t\t</Soldiers>",
         "<item>8</item>\n\t\t\t</Soldiers>",
         "battleconfig.xml: WaveDatas/WaveData with ID 0 (wave 0): Soldiers holds the kind 8, not "
         "0 "
         "to 5"},
        {"battleconfig.xml", "<item>6</item>\n\t\t\t</Sorcerers>",
         "<item>5</item>\n\t\t\t</Sorcerers>", "Sorcerers holds the kind 5, not 6 to 7"},
        {"battleconfig.xml", "<SorcererCount>2</SorcererCount>", "<SorcererCount>3</SorcererCount>",
         "SorcererCount 3 is above 2"},
        {"battleconfig.xml", "<SorcererCount>0</SorcererCount>\n\t\t\t<Sorcerers />",
         "<SorcererCount>1</SorcererCount>\n\t\t\t<Sorcerers />",
         "battleconfig.xml: WaveDatas/WaveData with ID 0 (wave 0): sorcerers are due but "
         "Sorcerers lists no kind"},
        {"battleconfig.xml", "<WaveID>0</WaveID>", "<WaveID>1</WaveID>",
         "battleconfig.xml: WaveTime/item[1]: wave 0 has no WaveData entry"},
        {"battleconfig.xml", "<item>25</item>", "<item>0</item>",
         "battleconfig.xml: WaveTime/item[1]: wave 0 lasts 0 seconds"},
        {"battleconfig.xml", "<WaveID>13</WaveID>", "<WaveID>99</WaveID>",
         "the wave 99 does not exist"},
        {"language2.xml", "<first>GetNothing</first>", "<first>GetNothin</first>",
         "language2.xml: Language: the key \"GetNothing\" is missing"},
        {"language1.xml", "<first>OilDesc</first>", "<first>OilText</first>",
         "language1.xml: Language: the key \"OilDesc\" is missing"},
        {"language1.xml", "(Lv.{0})", "(Lv.)",
         "language1.xml: Language: the text of \"LevelTxt\" lacks its placeholder {0}"},
        {"language1.xml", "<first>PlayBtn</first>", "<first>StartGame</first>",
         "the key \"StartGame\" is given twice"},
        {"language2.xml", "<Language>", "<Lang>", "language2.xml: there is no Language element"},
        // Data that would silently change the game: each named, with the nearest right name.
        {"battleconfig.xml", "<WaveID>", "<WaveId>",
         "battleconfig.xml: WaveDatas/WaveData[1]/WaveId (line 34): an unknown element, skipped "
         "(did you mean WaveID?)"},
        {"battleconfig.xml", "WaveTime>", "Wavetime>",
         "battleconfig.xml: Wavetime (line 14): an unknown element, skipped (did you mean "
         "WaveTime?)"},
        {"battleconfig.xml", "<SoldierCount>2</SoldierCount>", "",
         "battleconfig.xml: WaveDatas/WaveData[1] (line 32): the row has no SoldierCount"},
        {"battleconfig.xml", "<ID>1</ID>", "<ID>0</ID>",
         "WaveDatas/WaveData with ID 0 (wave 0): the ID is given before, in wave 0"},
        {"battleconfig.xml", "</WaveDatas>", "</WaveDatas><WaveDatas></WaveDatas>",
         "battleconfig.xml: WaveDatas (line 719): WaveDatas is given again"},
        {"battleconfig.xml", "<SoldierCount>5</SoldierCount>", "<SoldierCount>2.9</SoldierCount>",
         "\"2.9\" is not a whole number; 2 is used"},
        {"battleconfig.xml", "<SoldierCount>5</SoldierCount>", "<SoldierCount>1000</SoldierCount>",
         "1000 is outside -2147483648 to 50; 50 is used"},
        {"battleconfig.xml", "<item>25</item>", "<item>1000000000</item>",
         "battleconfig.xml: WaveTime/item[1] (line 15): 1000000000 is outside -2147483648 to "
         "3600; 3600 is used"},
        {"battleconfig.xml", "<IsCharge>1</IsCharge>", "<IsCharge>2</IsCharge>",
         "2 is not 0 or 1; read as 1"},
        {"bonusconfig.xml", "<item>26</item>\n", "",
         "bonusconfig.xml: TQ7BonusConfig/TQ7BonusDatas with ID 0: levelVal holds 3 values, not "
         "one for each of the 4 levels"},
        {"bonusconfig.xml", "<icon>icon_wood</icon>", "<icon>icon_wod</icon>",
         "TQ7BonusDatas with ID 1: icon names the sprite \"icon_wod\", which does not exist"},
        {"language1.xml", "Start Game", std::string("Sta\0rt Game", 11),
         "language1.xml: 1 NUL bytes (the first on line 16); they are left out"},
        {"language1.xml", "Start Game", "Start \xff Game",
         "language1.xml: 1 bytes that are not UTF-8 (the first on line 16); they are left out"},
        {"language1.xml", "Start Game", "\x1b[2JStart Game",
         "language1.xml: 1 control characters (the first on line 16); they are left out"},
    };
    for (const Case& c : cases) {
        // Brings back the unchanged files for each case, so the edits do not pile up. For the
        // first case this repeats what the fixture has already done.
        SetUp();
        Edit(c.file, c.from, c.to);
        std::ostringstream out;
        const int iProblems = DataChecker::CheckDataFolder(m_dir.string(), out);
        // At least one, not exactly one, because an edit may bring further problems with it.
        EXPECT_GE(iProblems, 1) << c.expected;
        EXPECT_NE(out.str().find(c.expected), std::string::npos)
            << "expected " << c.expected << "\nin\n"
            << out.str();
        // Every problem is one line that starts with its file.
        std::istringstream lines(out.str());
        int iLines = 0;
        // rfind with position 0 only tries the start of the line, so it is a prefix test. A
        // message broken over two lines would fail it, and would also upset the count compared
        // below.
        for (std::string sLine; std::getline(lines, sLine); ++iLines)
            EXPECT_EQ(sLine.rfind(m_dir.string() + "/", 0), 0u) << sLine;
        EXPECT_EQ(iLines, iProblems) << c.expected;
    }
}

TEST_F(DataCheckerFolder, MissingFilesAreProblems) {
    fs::remove(m_dir / "language1.xml");
    fs::remove(m_dir / "bonusconfig.xml");
    std::ostringstream out;
    // Both missing files show up in a single run: the checker goes on after the first one.
    const int iProblems = DataChecker::CheckDataFolder(m_dir.string(), out);
    EXPECT_NE(out.str().find((m_dir / "language1.xml").string() + ": the file is missing"),
              std::string::npos);
    EXPECT_NE(out.str().find((m_dir / "bonusconfig.xml").string() + ": the file is missing"),
              std::string::npos);
    // Without a bonus table only the screen keys are asked of language2.
    EXPECT_EQ(iProblems, 2);
}
