/*
 * Checks the key-value store that keeps the player's profile in an SQLite file, and the
 * ProfileConfig getters and setters built on it. The store is reached through static calls and
 * opens its file when first used, so a test closes it or changes its folder and then simply reads
 * again to see what reached the disk. The damage tests prepare a bad file in a folder of its own,
 * point the store there, and check the values, the files left behind and the number of error
 * lines. The profile tests reuse the same fixture and compare ProfileConfig with the raw keys
 * underneath.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data/ProfileConfig.h"
#include "platform/core/Log.h"
#include "platform/services/KeyValueStore.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/StoreFolderTest.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes on return, so a store opened afterwards sees all the bytes. Empty input still
// creates the file, with 0 bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Builds an SQLite file the store did not write, from the given statements.
void WriteForeignDatabase(const fs::path& path, const char* sql) {
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
    // on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class StoreTest : public StoreFolderTest {
protected:
    fs::path StoreFile() const { return m_dir / KeyValueStore::kFileName; }
    // A case's store file in a folder of its own, made with `make`; the store points there.
    template <typename Make>
    fs::path CaseStore(const char* sName, const Make& make) {
        // The folder exists before make runs, so make may write the file, put a folder in its
        // place or open a store there. The callers pass the returned file's folder to SetDirectory
        // themselves.
        const fs::path dir = m_dir / sName;
        fs::create_directories(dir);
        const fs::path file = dir / KeyValueStore::kFileName;
        make(file);
        return file;
    }

    // Matches at position 0 of the file name only, and looks in the fixture's own folder without
    // entering the folders made by CaseStore.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path());
        return found;
    }

    // Counts what the log holds at this moment, so the table-driven file tests clear the log once
    // their case is prepared.
    int ErrorLines() const {
        int n = 0;
        for (const auto& line : Log::Entries())
            n += line.level == Log::Level::Error ? 1 : 0;
        return n;
    }
};

TEST_F(StoreTest, ValuesSurviveCloseAndReopen) {
    // The length is given because building the string from the literal alone would stop at the NUL
    // and keep just "a".
    const std::string withNul("a\0b", 3);
    KeyValueStore::SetInt("zero", 0);
    KeyValueStore::SetInt("min", INT_MIN);
    KeyValueStore::SetInt("max", INT_MAX);
    KeyValueStore::SetInt("overwritten", 1);
    KeyValueStore::SetInt("overwritten", 2);
    // The last write decides the kind as well as the value: a text replaced by an int must read
    // back as an int without an error line.
    KeyValueStore::SetString("kindChanged", "text first");
    KeyValueStore::SetInt("kindChanged", 9);
    KeyValueStore::SetString("empty", "");
    // Text made of digits must come back as text and not turn into a number on its way through
    // SQLite.
    KeyValueStore::SetString("date", "20240512");
    KeyValueStore::SetString("unicode", "投掷物被卡住了。");
    KeyValueStore::SetString("nul", withNul);
    KeyValueStore::Close();
    ASSERT_TRUE(fs::exists(StoreFile()));

    // This read reopens the file. The defaults differ from the stored values, so a lost key cannot
    // pass for a stored 0 or an empty text.
    EXPECT_EQ(KeyValueStore::GetInt("zero", -1), 0);
    EXPECT_EQ(KeyValueStore::GetInt("min", -1), INT_MIN);
    EXPECT_EQ(KeyValueStore::GetInt("max", -1), INT_MAX);
    EXPECT_EQ(KeyValueStore::GetInt("overwritten", -1), 2);
    EXPECT_EQ(KeyValueStore::GetInt("kindChanged", -1), 9);
    EXPECT_EQ(KeyValueStore::GetString("empty", "default"), "");
    EXPECT_EQ(KeyValueStore::GetString("date"), "20240512");
    EXPECT_EQ(KeyValueStore::GetString("unicode"), "投掷物被卡住了。");
    EXPECT_EQ(KeyValueStore::GetString("nul"), withNul);
    EXPECT_EQ(KeyValueStore::StorePath(), StoreFile().string());
    EXPECT_EQ(ErrorLines(), 0);
}

// A value read as the other kind is set aside, never overwritten: the read answers the
// default, and the value waits under "SetAside.<key>" with a log line.
TEST_F(StoreTest, ReadsAnswerTheDefaultForAbsentKeysAndTheOtherKind) {
    // The cases run in order on one store, and what they set aside adds up: the 7 from the second
    // case takes "SetAside.k", so the "12" from the third goes to "SetAside.k.2".
    const struct {
        const char* name;
        std::function<void()> write;
        int iExpected;
        std::string sExpected;
        bool bHasKey;
    } cases[] = {
        {"absent", [] {}, -5, "dflt", false},
        {"int read as text", [] { KeyValueStore::SetInt("k", 7); }, 7, "dflt", false},
        {"digits read as int", [] { KeyValueStore::SetString("k", "12"); }, -5, "dflt", false},
        {"deleted int",
         [] {
             KeyValueStore::SetInt("k", 7);
             KeyValueStore::DeleteKey("k");
         },
         -5, "dflt", false},
        {"deleted text",
         [] {
             KeyValueStore::SetString("k", "x");
             KeyValueStore::DeleteKey("k");
         },
         -5, "dflt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left under "k"; the values set aside have keys of their
        // own and stay for the checks after the loop.
        KeyValueStore::DeleteKey("k");
        c.write();
        // Both kinds are read in each case, the int first. For the stored 7 this gives 7, then the
        // text read sets it aside, which is why HasKey is false afterwards.
        EXPECT_EQ(KeyValueStore::GetInt("k", -5), c.iExpected);
        EXPECT_EQ(KeyValueStore::GetString("k", "dflt"), c.sExpected);
        EXPECT_EQ(KeyValueStore::HasKey("k"), c.bHasKey);
    }
    EXPECT_EQ(KeyValueStore::GetInt("SetAside.k", -1), 7);
    EXPECT_EQ(KeyValueStore::GetString("SetAside.k.2"), "12");
    EXPECT_TRUE(Log::Contains("\"k\" holds 7, not a text; set aside as \"SetAside.k\""));
    // One line for each of the two reads of the wrong kind; absent and deleted keys log nothing.
    EXPECT_EQ(ErrorLines(), 2);
}

TEST_F(StoreTest, KeysWithQuotesAndSqlAreStoredLiterally) {
    // Quotes and SQL would break a statement pasted together from text, % and _ are wildcards in
    // LIKE, and some pairs differ only in case or by a trailing digit. Each key stores its own
    // index, so a mix-up shows as a wrong number: "RoundCount" holds 6 and "roundcount" 7.
    const std::vector<std::string> keys = {
        "it's",        "\"quoted\"",  "x'); DROP TABLE prefs; --",
        "' OR '1'='1", "a%",          "_",
        "RoundCount",  "roundcount",  "",
        "line\nbreak", "BonusLevel6", "BonusLevel60",
    };
    for (size_t i = 0; i < keys.size(); ++i)
        KeyValueStore::SetInt(keys[i], static_cast<int>(i));
    KeyValueStore::SetString("sql value", "'); DELETE FROM prefs; --");
    // Must remove this one row and nothing else; the other keys still reading back shows that the
    // table was not dropped.
    KeyValueStore::DeleteKey("x'); DROP TABLE prefs; --");
    KeyValueStore::Close();

    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        const bool bDeleted = keys[i] == "x'); DROP TABLE prefs; --";
        EXPECT_EQ(KeyValueStore::GetInt(keys[i], -1), bDeleted ? -1 : static_cast<int>(i));
    }
    EXPECT_EQ(KeyValueStore::GetString("sql value"), "'); DELETE FROM prefs; --");
    // Wildcards and case must not widen a look-up.
    EXPECT_FALSE(KeyValueStore::HasKey("ab"));
    // Would be found through the key "_" if the look-up used LIKE, just as "ab" would through
    // "a%".
    EXPECT_FALSE(KeyValueStore::HasKey("x"));
    EXPECT_FALSE(KeyValueStore::HasKey("ROUNDCOUNT"));
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(StoreTest, CommittedWritesSurviveSigkill) {
    int next = 0;
    // The writer reports a number only after both of its writes have returned, so the last number
    // reported is a lower limit for what must be on disk.
    const KilledWriter writer = KilledWriter::Run(200, [&next] {
        ++next;
        KeyValueStore::SetInt("Counter", next);
        KeyValueStore::SetString("CounterText", std::to_string(next));
        return next;
    });
    ASSERT_TRUE(writer.killed);
    const int iLast = writer.lastReported;
    ASSERT_GE(iLast, 200);

    const int iStored = KeyValueStore::GetInt("Counter", -1);
    EXPECT_GE(iStored, iLast);
    // The kill may come after a write but before its report, so the store can be one ahead: 200
    // reported, 201 stored.
    EXPECT_LE(iStored, iLast + 1);
    const int iText = std::stoi(KeyValueStore::GetString("CounterText", "-1"));
    // Counter is written before CounterText, so a kill between the two leaves the text one behind,
    // such as 201 and "200", but never ahead.
    EXPECT_GE(iText, iStored - 1);
    EXPECT_LE(iText, iStored);
    EXPECT_TRUE(FilesStartingWith("profile.db.damaged-").empty());
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(StoreTest, DamagedFileIsMovedAsideAndAFreshOneStarted) {
    const std::string garbageLog(600, '\x13');
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
        bool bDamaged;
        std::string log;  // left next to the file as its write-ahead log
    } cases[] = {
        {"garbage bytes",
         [](const fs::path& file) { WriteBytes(file, std::string(3000, '\x5a') + "not sqlite"); },
         true, ""},
        {"garbage bytes with a log",
         [](const fs::path& file) { WriteBytes(file, std::string(3000, '\x5a') + "not sqlite"); },
         true, garbageLog},
        {"foreign database",
         [](const fs::path& file) {
             // A valid SQLite file without the store's table: it belongs to something else and has
             // to be kept unchanged.
             WriteForeignDatabase(file,
                                  "CREATE TABLE notes (body TEXT); INSERT INTO notes "
                                  "VALUES ('keep me');");
         },
         true, ""},
        {"store table of another shape",
         [](const fs::path& file) {
             // The table name fits but the columns do not, so checking the name alone would accept
             // this file.
             WriteForeignDatabase(file,
                                  "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
                                  "PRAGMA user_version = 1;");
         },
         true, ""},
        {"store with a garbled page",
         [](const fs::path& file) {
             // Makes a genuine store first, then spoils part of it. Closing comes before reading
             // the bytes, so the values are in the main file and not still in the write-ahead log.
             KeyValueStore::SetDirectory(file.parent_path().string());
             for (int i = 0; i < 20; ++i)
                 KeyValueStore::SetInt("Key" + std::to_string(i), i);
             KeyValueStore::Close();
             std::string bytes = ReadBytes(file);
             ASSERT_GE(bytes.size(), 8192u);
             // Overwrites bytes 4096 to 8191 and keeps the start of the file, so it still has a
             // valid SQLite header and the damage lies further in.
             bytes.replace(4096, 4096, std::string(4096, '\xa5'));
             WriteBytes(file, bytes);
         },
         true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = CaseStore(c.name, c.damage);
        const fs::path dir = file.parent_path();
        if (!c.log.empty())
            WriteBytes(file.string() + "-wal", c.log);
        // Taken before the store touches the file, to show later that it was moved aside byte for
        // byte.
        const std::string original = ReadBytes(file);
        KeyValueStore::SetDirectory(dir.string());
        // Preparing a case may use the store too, so the count of error lines starts here.
        Log::Clear();

        // The first read opens the store and triggers the move. Even the garbled store, which held
        // Key3 = 3, answers the default, since the fresh file starts empty.
        EXPECT_EQ(KeyValueStore::GetInt("Key3", -1), -1);
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // The log and shared-memory files moved along with the database share its prefix;
            // leaving them out makes the expected count exactly one per case.
            if (name.starts_with("profile.db.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                aside.push_back(entry.path());
        }
        if (c.bDamaged) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadBytes(aside[0]), original);
            EXPECT_EQ(ErrorLines(), 1);
            EXPECT_TRUE(Log::Contains("is damaged"));
            EXPECT_TRUE(Log::Contains(aside[0].string()));
            // The log belongs to the damaged file: it goes aside rather than into the fresh one.
            if (!c.log.empty()) {
                // The log keeps the name of its database plus "-wal", the pairing by which SQLite
                // finds it.
                EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), c.log);
            }
        } else {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(ErrorLines(), 0);
        }

        // The fresh file must take writes and survive a reopen, and the reopen must not report the
        // old damage a second time.
        KeyValueStore::SetInt("Key3", 33);
        KeyValueStore::Close();
        EXPECT_EQ(KeyValueStore::GetInt("Key3", -1), 33);
        EXPECT_EQ(ErrorLines(), c.bDamaged ? 1 : 0);
    }
}

// An empty file, a folder in the file's place and a write-ahead log without its file each get
// a line of their own; the log's values are read back, and a copy of it is kept.
TEST_F(StoreTest, AnOddFileInTheStoresPlaceIsNamedAndNothingIsDropped) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* line;
        int key3;  // read back after
    } cases[] = {
        {"empty file", [](const fs::path& file) { WriteBytes(file, ""); }, "is empty (0 bytes)",
         -1},
        {"folder", [](const fs::path& file) { fs::create_directories(file / "inside"); },
         "is a folder, not a file", -1},
        {"log without its file",
         [](const fs::path& file) {
             // The log as a killed copy leaves it, before any checkpoint into the file.
             KeyValueStore::SetDirectory(file.parent_path().string());
             KeyValueStore::SetInt("Key3", 3);
             // Copied while the store is open, because SQLite normally merges the log into the
             // file and deletes it when the last connection closes.
             fs::copy_file(file.string() + "-wal", file.string() + "-lone");
             // The store leaves this folder before its file is removed; the copied log then gets
             // its real name back and stands alone.
             KeyValueStore::SetDirectory("");
             fs::remove(file);
             fs::rename(file.string() + "-lone", file.string() + "-wal");
         },
         "without its store file; a copy is kept", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The argument is evaluated first, so the case is fully prepared, including any
        // SetDirectory of its own, before the store is pointed at its folder.
        KeyValueStore::SetDirectory(CaseStore(c.name, c.make).parent_path().string());
        Log::Clear();
        EXPECT_EQ(KeyValueStore::GetInt("Key3", -1), c.key3);
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_TRUE(Log::Contains(c.line));
    }
    EXPECT_TRUE(fs::exists(m_dir / "log without its file" / "profile.db-wal.kept"));
    // The folder and what it contains stay where they were.
    EXPECT_TRUE(fs::is_directory(m_dir / "folder" / "profile.db" / "inside"));
}

TEST_F(StoreTest, DefaultFolderFollowsXdgDataHomeThenHome) {
    // Copies the value, since the pointer from getenv may stop being valid once setenv changes the
    // variable. An unset variable stays distinct from an empty one.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> savedXdg = saved("XDG_DATA_HOME");
    const std::optional<std::string> savedHome = saved("HOME");
    // These strings must outlive the table below, which keeps a bare pointer into xdg.
    const std::string home = (m_dir / "home").string();
    const std::string xdg = (m_dir / "xdg").string();
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, so the third case
    // expects the same path under HOME as an unset variable.
    const struct {
        const char* xdg;
        fs::path expected;
    } cases[] = {
        {xdg.c_str(), m_dir / "xdg" / "crownkeep" / "profile.db"},
        {nullptr, m_dir / "home" / ".local" / "share" / "crownkeep" / "profile.db"},
        {"relative/data", m_dir / "home" / ".local" / "share" / "crownkeep" / "profile.db"},
    };
    setenv("HOME", home.c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg != nullptr ? c.xdg : "unset");
        if (c.xdg != nullptr)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        // Called again in each case, after the environment has changed, so that the default folder
        // is worked out afresh.
        KeyValueStore::SetDirectory("");
        EXPECT_EQ(KeyValueStore::StorePath(), c.expected.string());
        KeyValueStore::SetInt("Language", 2);
        // Nothing in this test creates these folders, so the write has to make the whole path.
        EXPECT_TRUE(fs::is_regular_file(c.expected));
    }
    // Moves the store back to the test's folder before the real HOME returns, so later calls
    // cannot reach the user's own profile. The checks above are EXPECT, not ASSERT, because an
    // early return would leave both variables changed.
    KeyValueStore::SetDirectory(m_dir.string());
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

TEST_F(StoreTest, UnusableFolderKeepsValuesForTheRun) {
    // A folder cannot be created beneath a regular file, so opening fails whatever rights the user
    // running the test has.
    WriteBytes(m_dir / "plain-file", "x");
    KeyValueStore::SetDirectory((m_dir / "plain-file" / "sub").string());
    KeyValueStore::SetInt("BestRecord", 61);
    EXPECT_EQ(KeyValueStore::GetInt("BestRecord", -1), 61);
    // An empty path tells that no file backs the values, and a single error line covers both the
    // write and the read.
    EXPECT_EQ(KeyValueStore::StorePath(), "");
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_TRUE(Log::Contains("kept for this run only"));
}

using ProfileConfigTest = StoreTest;

TEST_F(ProfileConfigTest, FreshInstallAnswersTheDefaults) {
    const ProfileConfig profile;
    EXPECT_EQ(profile.RoundCount(), -1);
    EXPECT_EQ(profile.TodayDateString(), "");
    EXPECT_EQ(profile.Language(), -1);
    EXPECT_FALSE(profile.PrivacyAgreed());
    EXPECT_EQ(profile.BestRecord(), -1);
    // The range runs from a negative id to 11, so an id without a stored level is shown to answer
    // 0 instead of failing.
    for (int id = -1; id <= 11; ++id)
        EXPECT_EQ(profile.GetBonusLevel(id), 0) << id;
}

TEST_F(ProfileConfigTest, GettersReadTheStoreAtEachCall) {
    const ProfileConfig profile;  // one instance throughout: nothing may be cached
    // Only a stored 1 counts as agreement; 2, 0 and -1 all read as false. A negative bonus level
    // reads as 0.
    const struct {
        const char* key;
        int iStored;
        std::function<int()> read;
        int iExpected;
    } cases[] = {
        {"RoundCount", 0, [&] { return profile.RoundCount(); }, 0},
        {"RoundCount", 2, [&] { return profile.RoundCount(); }, 2},
        {"Language", 3, [&] { return profile.Language(); }, 3},
        {"BestRecord", 125, [&] { return profile.BestRecord(); }, 125},
        {"PrivacyAgreed", 1, [&] { return int{profile.PrivacyAgreed()}; }, 1},
        {"PrivacyAgreed", 2, [&] { return int{profile.PrivacyAgreed()}; }, 0},
        {"PrivacyAgreed", 0, [&] { return int{profile.PrivacyAgreed()}; }, 0},
        {"PrivacyAgreed", -1, [&] { return int{profile.PrivacyAgreed()}; }, 0},
        {"BonusLevel6", 2, [&] { return profile.GetBonusLevel(6); }, 2},
        {"BonusLevel6", -4, [&] { return profile.GetBonusLevel(6); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.iStored));
        KeyValueStore::SetInt(c.key, c.iStored);
        EXPECT_EQ(c.read(), c.iExpected);
    }
    KeyValueStore::SetString("TodayDate", "20240512");
    EXPECT_EQ(profile.TodayDateString(), "20240512");
    // The same key now holds an int, so the text getter answers its empty default and does not
    // turn the number into text.
    KeyValueStore::SetInt("TodayDate", 20240513);
    EXPECT_EQ(profile.TodayDateString(), "");
}

TEST_F(ProfileConfigTest, SettersWriteTheirKeys) {
    ProfileConfig profile;
    const struct {
        const char* key;
        std::function<void()> write;
        int iStored;
    } cases[] = {
        {"RoundCount", [&] { profile.SetRoundCount(1); }, 1},
        {"Language", [&] { profile.SetLanguage(2); }, 2},
        {"BestRecord", [&] { profile.SetBestRecord(95); }, 95},
        {"PrivacyAgreed", [&] { profile.SetPrivacyAgreed(true); }, 1},
        {"PrivacyAgreed", [&] { profile.SetPrivacyAgreed(false); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.write();
        // The default of -100 is a value that none of the setters write, so a setter using the
        // wrong key cannot pass.
        EXPECT_EQ(KeyValueStore::GetInt(c.key, -100), c.iStored);
    }
    profile.SetTodayDateString("20240512");
    EXPECT_EQ(KeyValueStore::GetString("TodayDate"), "20240512");
    // Kept for the next run without any save.
    KeyValueStore::Close();
    EXPECT_EQ(profile.RoundCount(), 1);
    EXPECT_EQ(profile.TodayDateString(), "20240512");
}

TEST_F(ProfileConfigTest, AddBonusLevelCountsUpToThree) {
    ProfileConfig profile;
    // The fourth call finds the level already at 3 and leaves it there.
    for (int iExpected : {1, 2, 3, 3}) {
        profile.AddBonusLevel(6);
        EXPECT_EQ(KeyValueStore::GetInt("BonusLevel6", -100), iExpected);
        EXPECT_EQ(profile.GetBonusLevel(6), iExpected);
    }
    // The id 6 must not touch a longer key that begins the same way, nor the level of another id.
    EXPECT_FALSE(KeyValueStore::HasKey("BonusLevel60"));
    EXPECT_EQ(profile.GetBonusLevel(7), 0);

    // Adding starts from the level as the getter reads it: -4 counts as 0, so one call stores 1
    // and not -3.
    KeyValueStore::SetInt("BonusLevel7", -4);
    EXPECT_EQ(profile.GetBonusLevel(7), 0);
    profile.AddBonusLevel(7);
    EXPECT_EQ(KeyValueStore::GetInt("BonusLevel7", -100), 1);
}

}  // namespace
