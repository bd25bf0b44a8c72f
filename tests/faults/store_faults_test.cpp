// The profile store under faults from outside: a read-only or full folder, a lock held by
// another process, eight processes counting at once, a second copy of the game. Nothing the
// player had is lost, and the store says when it cannot save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "data/ProfileConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/services/KeyValueStore.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/StoreFolderTest.h"
#include "tests/support/TestEngine.h"

namespace {
namespace fs = std::filesystem;
using Health = KeyValueStore::Health;

// Adds to the store folder a mount that a test can fill or turn read-only, and a look for damaged
// copies. A test that never mounts uses the plain folder.
class StoreFaultsTest : public StoreFolderTest {
protected:
    // Points the store back at the test's folder and closes it before the mount goes, then lets
    // the base class finish. MNT_DETACH takes the mount off the folder even if something still
    // holds it open.
    void TearDown() override {
        KeyValueStore::SetDirectory(m_dir.string());
        KeyValueStore::Close();
        if (m_bMounted)
            ::umount2(m_dir.c_str(), MNT_DETACH);
        StoreFolderTest::TearDown();
    }

    // A small file system of its own at the folder: only root can mount one.
    bool Mount(const std::string& sSize) {
        // Kept in a member because Remount passes the same size again when it changes only the
        // read-only flag.
        m_sOptions = "size=" + sSize;
        m_bMounted = ::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, m_sOptions.c_str()) == 0;
        return m_bMounted;
    }
    // Switches the mounted folder between read-only and writable with its files left in place. It
    // needs a Mount that succeeded.
    bool Remount(bool bReadOnly) {
        return ::mount(nullptr, m_dir.c_str(), nullptr, MS_REMOUNT | (bReadOnly ? MS_RDONLY : 0),
                       m_sOptions.c_str()) == 0;
    }

    // True when a file name in the folder contains ".damaged-". The tests expect none, since a
    // fault around the file must not make the store treat the file itself as damaged.
    bool DamagedCopies() const {
        for (const auto& entry : fs::directory_iterator(m_dir))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                return true;
        return false;
    }

    std::string m_sOptions;
    bool m_bMounted = false;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper, and the test would run on without its mount.
#define REQUIRE_MOUNT(size) \
    if (!Mount(size))       \
    GTEST_SKIP() << "cannot mount a small file system here (needs root): " << strerror(errno)

TEST_F(StoreFaultsTest, AReadOnlyFolderIsReadAsItIsAndSaysSo) {
    REQUIRE_MOUNT("1m");
    KeyValueStore::SetInt("BestRecord", 77);
    KeyValueStore::SetInt("PrivacyAgreed", 1);
    KeyValueStore::SetString("Language", "two");
    KeyValueStore::Close();
    ASSERT_TRUE(Remount(true));

    KeyValueStore::SetDirectory(m_dir.string());
    Log::Clear();
    EXPECT_EQ(KeyValueStore::GetInt("BestRecord", -1), 77);
    EXPECT_EQ(KeyValueStore::GetInt("PrivacyAgreed", -1), 1);
    EXPECT_EQ(KeyValueStore::health(), Health::ReadOnly);
    // A value of the wrong kind that cannot be set aside here is read as absent, said once.
    EXPECT_EQ(KeyValueStore::GetInt("Language", -1), -1);
    EXPECT_EQ(KeyValueStore::GetInt("Language", -1), -1);
    int iSaid = 0;
    for (const auto& line : Log::Entries())
        iSaid += line.text.find("\"Language\" holds the text") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iSaid, 1);
    // The run goes on with what it writes; the file is left as it was.
    KeyValueStore::SetInt("BestRecord", 90);
    EXPECT_EQ(KeyValueStore::GetInt("BestRecord", -1), 90);
    EXPECT_FALSE(KeyValueStore::RetryPending());
    KeyValueStore::Close();

    ASSERT_TRUE(Remount(false));
    KeyValueStore::SetDirectory(m_dir.string());
    EXPECT_EQ(KeyValueStore::GetInt("BestRecord", -1), 77);
    EXPECT_EQ(KeyValueStore::health(), Health::Saving);
    EXPECT_EQ(KeyValueStore::GetString("Language"), "two");
    EXPECT_FALSE(DamagedCopies());
}

TEST_F(StoreFaultsTest, AFullDiskKeepsTheWritesAndSavesThemOnceThereIsRoom) {
    REQUIRE_MOUNT("512k");
    KeyValueStore::SetInt("RoundCount", 3);
    ASSERT_EQ(KeyValueStore::health(), Health::Saving);
    // Fill what is left of the disk.
    {
        // Each block is flushed so that the full disk shows up in the loop's condition. The braces
        // close the file before the test removes it, since a removed file keeps its space for as
        // long as it is open.
        std::ofstream filler(m_dir / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    const std::string big(64 * 1024, 'b');
    // 64 KiB cannot fit on the filled disk, so this write has to wait in memory. The sum after it
    // waits too, and still builds on the saved 3 to give 4.
    KeyValueStore::SetString("Big", big);
    KeyValueStore::AddInt("RoundCount", 1, 0);
    EXPECT_EQ(KeyValueStore::health(), Health::Unsaved);
    EXPECT_EQ(KeyValueStore::GetString("Big"), big);
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount", -1), 4);
    // With the disk still full a retry fails and must not drop what waits; the same call succeeds
    // below once the filler is gone.
    EXPECT_FALSE(KeyValueStore::RetryPending());

    fs::remove(m_dir / "filler");
    EXPECT_TRUE(KeyValueStore::RetryPending());
    EXPECT_EQ(KeyValueStore::health(), Health::Saving);
    // Closed first, so the values read next have to come from the file and not from what the store
    // held in memory.
    KeyValueStore::Close();
    EXPECT_EQ(KeyValueStore::GetString("Big"), big);
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount", -1), 4);
    EXPECT_FALSE(DamagedCopies());
}

TEST_F(StoreFaultsTest, WritesBehindALockHeldElsewhereAreKeptAndSavedWithTheNext) {
    KeyValueStore::SetInt("RoundCount", 1);
    sqlite3* other = nullptr;
    // A second connection to the store's own file stands in for another process. BEGIN EXCLUSIVE
    // keeps the store from writing until the COMMIT below.
    ASSERT_EQ(sqlite3_open((m_dir / KeyValueStore::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    KeyValueStore::SetInt("BestRecord", 42);
    EXPECT_EQ(KeyValueStore::health(), Health::Unsaved);
    EXPECT_EQ(KeyValueStore::GetInt("BestRecord", -1), 42);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // This write is for another key, yet it must carry the waiting BestRecord to the file with it.
    KeyValueStore::SetInt("Language", 2);
    EXPECT_EQ(KeyValueStore::health(), Health::Saving);
    KeyValueStore::Close();
    EXPECT_EQ(KeyValueStore::GetInt("BestRecord", -1), 42);
    EXPECT_EQ(KeyValueStore::GetInt("Language", -1), 2);
}

// Each child adds 1 to the same key 25 times. A sum made by a separate read and write would lose
// steps when two children read the same value, and the total would fall short of 200.
TEST_F(StoreFaultsTest, EightProcessesCountEveryIncrement) {
    constexpr int kProcesses = 8, kEach = 25;
    // Starts below the floor of 0 that AddInt is given: the first sum counts -1 as 0 and gives 1,
    // so the end is 200. Adding to -1 itself would end at 199.
    KeyValueStore::SetInt("RoundCount", -1);
    // An SQLite connection must not be carried across a fork, so the store is closed and each
    // child opens its own.
    KeyValueStore::Close();
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            KeyValueStore::SetDirectory(m_dir.string());
            for (int i = 0; i < kEach; ++i)
                KeyValueStore::AddInt("RoundCount", 1, 0);
            KeyValueStore::Close();
            // The child reports by exit code, since a failed EXPECT in it would not reach the
            // parent. _exit also skips the exit handlers it inherited from the test program.
            _exit(KeyValueStore::health() == Health::Saving ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount", -1), kProcesses * kEach);
}

// Values written by something else (an older game, a hand edit) that the game cannot use are
// set aside with a line naming key and value, never used, overwritten or overflowed.
TEST_F(StoreFaultsTest, StoredValuesTheGameCannotUseAreSetAside) {
    const struct {
        const char* sql;  // the stored value
        const char* line;
    } cases[] = {
        {"9223372036854775807", "\"RoundCount\" holds 9223372036854775807, not a whole number"},
        {"2147483648", "\"RoundCount\" holds 2147483648, not a whole number of 32 bits"},
        {"'7'", "\"RoundCount\" holds the text \"7\", not a whole number"},
        {"7.5", "\"RoundCount\" holds the fraction 7.5"},
        {"x'00ff'", "\"RoundCount\" holds a blob of 2 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        KeyValueStore::SetInt("RoundCount", 0);
        KeyValueStore::Close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir / KeyValueStore::kFileName).c_str(), &db), SQLITE_OK);
        const std::string sql = std::string("DELETE FROM prefs WHERE key LIKE 'SetAside.%';") +
                                "UPDATE prefs SET value = " + c.sql + " WHERE key = 'RoundCount'";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        Log::Clear();
        // A match counted over it starts from none; the old value waits beside.
        EXPECT_EQ(KeyValueStore::AddInt("RoundCount", 1, 0), 1);
        EXPECT_TRUE(Log::Contains(c.line));
        EXPECT_TRUE(Log::Contains("set aside as \"SetAside.RoundCount\""));
        EXPECT_TRUE(KeyValueStore::HasKey("SetAside.RoundCount"));
        EXPECT_EQ(KeyValueStore::health(), Health::SetAside);
    }
    // Read, not counted over: the same.
    KeyValueStore::SetString("BestRecord", "long");
    EXPECT_EQ(KeyValueStore::GetInt("BestRecord", -1), -1);
    EXPECT_EQ(KeyValueStore::GetString("SetAside.BestRecord"), "long");
}

// A stored value the game cannot use, read while another process holds the file, stays in its
// key (it cannot be moved then); a later write of that key moves it aside before replacing it.
TEST_F(StoreFaultsTest, AValueThatCouldNotBeSetAsideIsMovedBeforeAWriteReplacesIt) {
    KeyValueStore::SetString("Language", "seven");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / KeyValueStore::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(KeyValueStore::GetInt("Language", -1), -1);
    EXPECT_TRUE(Log::Contains("read as absent (the file cannot be changed now)"));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    KeyValueStore::SetInt("Language", 2);
    KeyValueStore::Close();
    EXPECT_EQ(KeyValueStore::GetInt("Language", -1), 2);
    EXPECT_EQ(KeyValueStore::GetString("SetAside.Language"), "seven");
}

// A log from another profile, with its index, beside the profile in a folder that cannot be
// written: it cannot be moved aside, so the profile is read without it, and says so.
TEST_F(StoreFaultsTest, ALogFromAnotherProfileInAReadOnlyFolderIsNotRead) {
    REQUIRE_MOUNT("1m");
    KeyValueStore::SetDirectory((m_dir / "other").string());
    KeyValueStore::SetInt("BestRecord", 999);
    KeyValueStore::SetInt("RoundCount", 77);
    for (const char* suffix : {"-wal", "-shm"})
        fs::copy_file(m_dir / "other" / (std::string(KeyValueStore::kFileName) + suffix),
                      m_dir / ("foreign" + std::string(suffix)));
    KeyValueStore::SetDirectory(m_dir.string());
    KeyValueStore::SetInt("BestRecord", 40);
    KeyValueStore::SetInt("RoundCount", 2);
    KeyValueStore::Close();
    for (const char* suffix : {"-wal", "-shm"})
        fs::rename(m_dir / ("foreign" + std::string(suffix)),
                   m_dir / (std::string(KeyValueStore::kFileName) + suffix));
    ASSERT_TRUE(Remount(true));

    KeyValueStore::SetDirectory(m_dir.string());
    Log::Clear();
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount", -1), 2);
    EXPECT_EQ(KeyValueStore::GetInt("BestRecord", -1), 40);
    EXPECT_TRUE(Log::Contains("a log written for another store file, and cannot move it aside"));
    EXPECT_EQ(KeyValueStore::health(), Health::ReadOnly);
    ASSERT_TRUE(Remount(false));
}

// A file another process keeps locked past the wait (a rollback journal's exclusive lock
// keeps even readers out) is said as such, not as a damaged or unwritable file.
TEST_F(StoreFaultsTest, AFileLockedPastTheWaitGetsItsOwnLine) {
    KeyValueStore::Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / KeyValueStore::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT "
                           "NULL) STRICT, WITHOUT ROWID; PRAGMA user_version = 1;"
                           "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('RoundCount', 3);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Log::Clear();
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount", -1), -1);
    EXPECT_TRUE(Log::Contains("stayed locked by another process past 250 ms"));
    EXPECT_FALSE(Log::Contains("damaged"));
    KeyValueStore::Close();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(StoreFaultsTest, CountsStopAtTheLargestNumber) {
    KeyValueStore::SetInt("RoundCount", INT_MAX);
    // One more would overflow an int, so the sum stays where it is. The third argument is the
    // floor from which a lower or absent value starts: -5 counts as 0 and gives 1.
    EXPECT_EQ(KeyValueStore::AddInt("RoundCount", 1, 0), INT_MAX);
    KeyValueStore::SetInt("Low", -5);
    EXPECT_EQ(KeyValueStore::AddInt("Low", 1, 0), 1);  // below the floor counts as the floor
    EXPECT_EQ(KeyValueStore::AddInt("Absent", 1, 0), 1);
}

// Two copies of the game on one profile: sums and maxima merge whichever wrote last, and a
// choice is the one written last.
TEST_F(StoreFaultsTest, CopiesMergeSumsAndMaximaAndKeepTheLastChoice) {
    KeyValueStore::SetInt("BestRecord", 50);
    KeyValueStore::SetInt("Language", 1);
    EXPECT_EQ(KeyValueStore::GetInt("BestRecord", -1), 50);  // this copy has read it
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        KeyValueStore::SetDirectory(m_dir.string());
        KeyValueStore::RaiseInt("BestRecord", 80);
        KeyValueStore::AddInt("RoundCount", 1, 0);
        KeyValueStore::SetInt("Language", 2);
        KeyValueStore::Close();
        _exit(KeyValueStore::health() == Health::Saving ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(KeyValueStore::RaiseInt("BestRecord", 60), 80);
    EXPECT_EQ(KeyValueStore::AddInt("RoundCount", 1, 0), 2);
    EXPECT_EQ(KeyValueStore::GetInt("Language", -1), 2);
    EXPECT_EQ(KeyValueStore::RaiseInt("BestRecord", 90), 90);
}
// Counting by AddInt in a child killed mid-burst: every sum the child saw committed is there,
// and the file is whole.
TEST_F(StoreFaultsTest, AKillDuringABurstOfSumsLosesNoCommittedOne) {
    KeyValueStore::Close();
    bool opened = false;
    const KilledWriter writer = KilledWriter::Run(150, [this, &opened] {
        if (!opened)
            KeyValueStore::SetDirectory(m_dir.string());
        opened = true;
        const int now = KeyValueStore::AddInt("RoundCount", 1, 0);
        return KeyValueStore::health() == Health::Saving ? now : -1;
    });
    ASSERT_TRUE(writer.killed);
    const int last = writer.lastReported;
    ASSERT_GE(last, 150);
    const int stored = KeyValueStore::GetInt("RoundCount", -1);
    EXPECT_GE(stored, last);
    EXPECT_LE(stored, last + 1);
    EXPECT_FALSE(DamagedCopies());
}
// A bonus level stored out of range (by hand, or an older game) reads as the nearest level, so
// nothing that waits for a level to be reached can wait forever.
TEST_F(StoreFaultsTest, StoredBonusLevelsReadInTheirRange) {
    ProfileConfig profile;
    for (const auto& [stored, read] : {std::pair{7, 3}, {-4, 0}, {2, 2}}) {
        KeyValueStore::SetInt("BonusLevel1", stored);
        EXPECT_EQ(profile.GetBonusLevel(1), read) << stored;
    }
    profile.AddBonusLevel(1);
    EXPECT_EQ(profile.GetBonusLevel(1), 3);
}
// A write kept behind another process's lock is saved when the next scene loads, with no
// write of its own to carry it.
TEST_F(StoreFaultsTest, WritesThatWaitAreSavedWhenASceneLoads) {
    KeyValueStore::SetInt("RoundCount", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / KeyValueStore::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    KeyValueStore::SetInt("BestRecord", 42);
    ASSERT_EQ(KeyValueStore::health(), Health::Unsaved);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    TestEngine engine;
    Scenes::Register("Empty", [] {});
    engine.LoadSceneNow("Empty");
    EXPECT_EQ(KeyValueStore::health(), Health::Saving);
}
}  // namespace
