// The program under hostile runs, as a player or a script would start it: bad options, a
// record that claims a day of frames, a full disk under the screenshot, a second copy of the
// game on a profile in use. Each ends with a clear line and the right exit status.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/KeyValueStore.h"
#include "tests/support/TextFile.h"

namespace {
namespace fs = std::filesystem;

class ProgramFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            fs::temp_directory_path() / ("crownkeep_program_faults_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "disk");
        m_program = fs::read_symlink("/proc/self/exe").parent_path() / "crownkeep";
        ASSERT_TRUE(fs::exists(m_program)) << m_program;
    }
    void TearDown() override {
        if (m_bMounted)
            ::umount2((m_dir / "disk").c_str(), MNT_DETACH);
        KeyValueStore::SetDirectory("");
        fs::remove_all(m_dir);
    }
    // Runs the program; answers its exit status, its error output kept in m_sLog. Its standard
    // output goes to sOut (in the scratch folder), else nowhere.
    int Run(const std::string& sArgs, const std::string& sOut = {}) {
        const fs::path log = m_dir / "stderr.txt";
        const std::string command = "SDL_VIDEODRIVER=offscreen '" + m_program.string() + "' " +
                                    sArgs + " > '" + (sOut.empty() ? "/dev/null" : sOut) +
                                    "' 2> '" + log.string() + "'";
        const int status = std::system(command.c_str());
        m_sLog = TextFile::Read(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Path(const std::string& sName) const { return (m_dir / sName).string(); }

    fs::path m_dir, m_program;
    std::string m_sLog;
    bool m_bMounted = false;
};

TEST_F(ProgramFaultsTest, BadOptionsGetTheUsageAndStatusTwo) {
    for (const std::string& args : std::vector<std::string>{
             "--seed abc", "--seed -5", "--seed --headless", "--seconds inf",
             "--matches 99999999999",
             "--headless --report " + Path("same") + " --record " + Path("same"),
             "--headless --screenshot " + Path("nowhere/shot.png"),
             // Options that would do nothing, or be half ignored.
             "--headless --matches 3", "--headless --seed 1 --seed 2",
             "--check-data --report " + Path("r.json"), "--headless --profile-dir " + Path("file"),
             // A pasted page is not echoed whole.
             "--headless --seed " + std::string(100000, '9')}) {
        SCOPED_TRACE(args.substr(0, 80));
        std::ofstream(Path("file")) << "a file, not a folder";
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(m_sLog.find("Usage: crownkeep [options]"), std::string::npos) << m_sLog;
        EXPECT_LT(m_sLog.size(), 400u) << m_sLog.substr(0, 400);
    }
}

// The designer's check, as run: a file cut short is named once, where it ends; a misspelt
// element once, with the name meant; a file past the size limit as too large.
TEST_F(ProgramFaultsTest, TheDataCheckNamesEachFaultOnce) {
    const fs::path data = m_dir / "data";
    fs::copy(fs::path(CROWNKEEP_ASSET_DIR) / "data", data);
    const std::string battle = TextFile::Read(data / "battleconfig.xml");
    std::ofstream(data / "battleconfig.xml", std::ios::trunc) << battle.substr(0, 2000);
    std::string bonus = TextFile::Read(data / "bonusconfig.xml");
    bonus.replace(bonus.find("<magic>4</magic>"), 16, "<Magic>4</Magic>");
    std::ofstream(data / "bonusconfig.xml", std::ios::trunc) << bonus;
    std::ofstream(data / "language2.xml", std::ios::trunc) << std::string(2 << 20, ' ');
    const std::string out = Path("check.txt");
    EXPECT_EQ(Run("--check-data " + data.string(), out), 1);
    const std::string report = TextFile::Read(out);
    const std::vector<std::string> lines = {
        "battleconfig.xml: the file is cut short: it ends on line 75 before </BattleConfig>",
        "bonusconfig.xml: TQ7BonusConfig/TQ7BonusDatas[5]/Magic (line 75): an unknown element, "
        "skipped (did you mean magic?)",
        "bonusconfig.xml: TQ7BonusConfig/TQ7BonusDatas[5] (line 69): the row has no magic",
        "language2.xml: the file is 2097152 bytes, more than the 1048576 a data file may have",
        "Data files have problems"};
    for (const std::string& line : lines)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    // The magic that defaulted to 0 is one more line; nothing else.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), long(lines.size()) + 1) << report;
}

TEST_F(ProgramFaultsTest, AHostileRecordIsRefusedAtOnce) {
    const std::string head =
        "crownkeep-record 1\nseed 3\ndate 20240101\ndt 0x1.111112p-6\n"
        "screen 640 1136\n";
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"a frame count past a day", head + "frames 99999999999999\nend 0\n", "bad frame count"},
        {"a bonus level that cannot be reached",
         "crownkeep-record 1\nseed 3\nprofile BonusLevel1 9\n", "BonusLevel1 is 9, not 0 to 3"},
        {"an infinite frame time", head + "dt inf\nframes 3\nend 3\n", "bad frame time"},
        {"a number with words after it", head + "frames 32 12 extra\nend 32\n",
         "line 6: bad frame count"},
        {"a press below the recorded screen", head + "frame P 0x1p+4 0x1.12128p+16\nend 1\n",
         "line 6: a pointer event off the 640x1136 screen"},
        {"a second data line", head + "data 00000000000000aa\ndata 00000000000000ab\n",
         "line 7: a second data line"},
        {"a key given twice", head + "profile RoundCount 3\nprofile RoundCount 4\n",
         "line 7: a second profile RoundCount line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(Path("bad.rec"), std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(Run("--headless --replay " + Path("bad.rec")), 2);
        EXPECT_NE(m_sLog.find(c.reason), std::string::npos) << m_sLog;
    }
}

// A record on a FIFO nobody writes is refused after a bounded wait; one whose writer comes
// is read whole.
TEST_F(ProgramFaultsTest, AReplayFromAFifoNeverWaitsForever) {
    const fs::path fifo = m_dir / "record.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(Run("--headless --replay " + fifo.string()), 2);
    EXPECT_NE(m_sLog.find("within 5 seconds"), std::string::npos) << m_sLog;

    const std::string record =
        "crownkeep-record 1\nseed 3\ndt 0x1.111112p-6\nscreen 640 1136\n"
        "frames 30\nend 30\n";
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        std::ofstream(fifo) << record;
        _exit(0);
    }
    EXPECT_EQ(Run("--headless --replay " + fifo.string()), 0) << m_sLog;
    ::waitpid(writer, nullptr, 0);
}

TEST_F(ProgramFaultsTest, AScreenshotCutShortIsAnError) {
    m_bMounted = ::mount("tmpfs", (m_dir / "disk").c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!m_bMounted)
        GTEST_SKIP() << "cannot mount a small file system here (needs root): " << strerror(errno);
    // Leave less room than the picture needs.
    {
        std::ofstream filler(m_dir / "disk" / "filler", std::ios::binary);
        filler << std::string(60 * 1024, 'x');
    }
    // The shot before it stays whole: nothing is written under its name until all is.
    const fs::path shot = m_dir / "disk" / "shot.png";
    std::ofstream(shot, std::ios::binary) << "the shot before";
    EXPECT_EQ(Run("--headless --seconds 0.1 --screenshot " + shot.string()), 1);
    EXPECT_NE(m_sLog.find("Cannot write the screenshot"), std::string::npos) << m_sLog;
    EXPECT_EQ(TextFile::Read(shot), "the shot before");
    EXPECT_FALSE(fs::exists(shot.string() + ".part"));
}

// An output naming something other than a regular file never replaces or deletes it: a
// device takes the bytes in place, a link keeps pointing at its file, a FIFO is written
// while someone reads it, and what cannot take them is refused before the run.
TEST_F(ProgramFaultsTest, OutputsNeverReplaceWhatTheyName) {
    const fs::path device = m_dir / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (needs root): " << strerror(errno);
    for (const char* option : {"--report", "--screenshot", "--record"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(Run(std::string("--headless --seconds 0.1 ") + option + " " + device.string()), 0)
            << m_sLog;
        EXPECT_TRUE(fs::is_character_file(device));
    }

    const fs::path target = m_dir / "kept.json", link = m_dir / "link.json";
    std::ofstream(target) << "old";
    fs::create_symlink(target, link);
    EXPECT_EQ(Run("--headless --seconds 0.1 --report " + link.string()), 0) << m_sLog;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(TextFile::Read(target).find("\"matches\""), std::string::npos);

    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(Run("--headless --seconds 0.1 --report " + fifo.string()), 1);
    EXPECT_NE(m_sLog.find("it is a FIFO that nobody reads"), std::string::npos) << m_sLog;
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(Run("--headless --seconds 0.1 --report " + fifo.string()), 0) << m_sLog;
    std::string got(65536, '\0');
    got.resize(size_t(std::max<ssize_t>(0, ::read(reader, got.data(), got.size()))));
    ::close(reader);
    EXPECT_NE(got.find("\"matches\""), std::string::npos) << got;
    EXPECT_TRUE(fs::is_fifo(fifo));

    const fs::path socketFile = m_dir / "socket";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketFile.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(Run("--headless --seconds 0.1 --record " + socketFile.string()), 2);
    EXPECT_NE(m_sLog.find("is a socket"), std::string::npos) << m_sLog;
    ::close(sock);
    EXPECT_TRUE(fs::is_socket(socketFile));
}

// "-", or any name of the file standard output already goes to, writes the report to
// standard output, never over it.
TEST_F(ProgramFaultsTest, TheReportGoesToStandardOutput) {
    const std::string out = Path("out.txt");
    EXPECT_EQ(Run("--headless --seconds 0.1 --report -", out), 0) << m_sLog;
    EXPECT_EQ(TextFile::Read(out).rfind("{\n  \"seed\": 1,", 0), 0u) << TextFile::Read(out);

    std::ofstream(out, std::ios::trunc).close();
    const auto inode = [&] {
        struct stat st {};
        ::stat(out.c_str(), &st);
        return st.st_ino;
    };
    const ino_t before = inode();
    EXPECT_EQ(Run("--headless --seconds 0.1 --report " + out, out), 0) << m_sLog;
    EXPECT_EQ(inode(), before);
    EXPECT_NE(TextFile::Read(out).find("\"matches\""), std::string::npos);
}

// Sixteen copies of the game finishing a match each on one profile: every match counts, and
// the best record is the longest any of them held.
TEST_F(ProgramFaultsTest, CopiesOnOneProfileKeepEveryFinishedMatch) {
    constexpr int kCopies = 16;
    KeyValueStore::SetDirectory(Path("profile"));
    KeyValueStore::SetInt("RoundCount", 7);
    KeyValueStore::Close();
    std::vector<pid_t> copies;
    for (int i = 0; i < kCopies; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string program = m_program.string(), seed = std::to_string(i + 1);
            const std::string report = Path("copy" + seed + ".json");
            const std::string profile = Path("profile");
            ::freopen("/dev/null", "w", stderr);
            ::execl(program.c_str(), program.c_str(), "--headless", "--autoplay", "--seed",
                    seed.c_str(), "--report", report.c_str(), "--profile-dir", profile.c_str(),
                    static_cast<char*>(nullptr));
            _exit(127);
        }
        copies.push_back(pid);
    }
    int longest = -1;
    for (int i = 0; i < kCopies; ++i) {
        int status = 0;
        ::waitpid(copies[size_t(i)], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "copy " << i + 1;
        const std::string json = TextFile::Read(Path("copy" + std::to_string(i + 1) + ".json"));
        const size_t at = json.find("\"survivalSeconds\": ");
        ASSERT_NE(at, std::string::npos) << json;
        longest = std::max(longest, std::atoi(json.c_str() + at + 19));
    }
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount", -1), 7 + kCopies);
    EXPECT_EQ(KeyValueStore::GetInt("BestRecord", -1), longest);
}

// A stored count the game cannot use (text, or past 64-bit sums) is set aside with a line
// naming it; the finished match counts from none.
TEST_F(ProgramFaultsTest, AStoredCountOfTheWrongKindIsSetAsideNotLost) {
    for (const char* value : {"'7'", "9223372036854775807"}) {
        SCOPED_TRACE(value);
        fs::remove_all(Path("profile"));
        KeyValueStore::SetDirectory(Path("profile"));
        KeyValueStore::SetInt("RoundCount", 0);
        KeyValueStore::Close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path("profile/profile.db").c_str(), &db), SQLITE_OK);
        const std::string sql =
            std::string("UPDATE prefs SET value = ") + value + " WHERE key = 'RoundCount'";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        EXPECT_EQ(Run("--headless --autoplay --profile-dir " + Path("profile")), 0) << m_sLog;
        EXPECT_NE(m_sLog.find("\"RoundCount\" holds "), std::string::npos) << m_sLog;
        EXPECT_NE(m_sLog.find("set aside as \"SetAside.RoundCount\""), std::string::npos);
        EXPECT_EQ(KeyValueStore::GetInt("RoundCount", -1), 1);
        EXPECT_TRUE(KeyValueStore::HasKey("SetAside.RoundCount"));
        KeyValueStore::Close();
    }
}

// A write-ahead log copied in beside the profile from another profile would put that
// profile's values over this one's: the program keeps it aside unread, with a line, and counts
// the match over the profile's own values. A second such log does not replace the first.
TEST_F(ProgramFaultsTest, ALogFromAnotherProfileIsKeptAsideUnread) {
    // The other profile's log, as a copy killed before its checkpoint leaves it.
    KeyValueStore::SetDirectory(Path("other"));
    KeyValueStore::SetInt("BestRecord", 999);
    KeyValueStore::SetInt("RoundCount", 77);
    const std::string foreign = TextFile::Read(Path("other/profile.db-wal"));
    ASSERT_GT(foreign.size(), 32u);
    KeyValueStore::SetDirectory(Path("profile"));
    KeyValueStore::SetInt("RoundCount", 2);
    KeyValueStore::SetInt("BestRecord", 40);
    KeyValueStore::Close();
    int rounds = 2, best = 40;
    for (const char* kept : {"profile.db-wal.kept", "profile.db-wal.kept-2"}) {
        SCOPED_TRACE(kept);
        std::ofstream(Path("profile/profile.db-wal"), std::ios::binary) << foreign;
        const std::string report = Path("run.json");
        EXPECT_EQ(Run("--headless --autoplay --newcomer --profile-dir " + Path("profile") +
                      " --report " + report),
                  0)
            << m_sLog;
        EXPECT_NE(m_sLog.find("a log written for another store file"), std::string::npos) << m_sLog;
        EXPECT_TRUE(TextFile::Read(Path("profile/") + kept) == foreign);
        const std::string json = TextFile::Read(report);
        const size_t at = json.find("\"survivalSeconds\": ");
        ASSERT_NE(at, std::string::npos) << json;
        best = std::max(best, std::atoi(json.c_str() + at + 19));
        EXPECT_EQ(KeyValueStore::GetInt("RoundCount", -1), ++rounds);
        EXPECT_EQ(KeyValueStore::GetInt("BestRecord", -1), best);
        KeyValueStore::Close();
    }
}

// A copy that ends while another process holds the profile's file keeps its finished match
// in the journal, and the next start counts it.
TEST_F(ProgramFaultsTest, AMatchSavedBehindALockIsCountedByTheNextStart) {
    KeyValueStore::SetDirectory(Path("profile"));
    KeyValueStore::SetInt("RoundCount", 7);
    KeyValueStore::Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path("profile/profile.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(Run("--headless --autoplay --profile-dir " + Path("profile")), 0) << m_sLog;
    EXPECT_NE(m_sLog.find("for the next start"), std::string::npos) << m_sLog;
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(fs::exists(Path("profile/profile.journal")));

    EXPECT_EQ(Run("--headless --seconds 0.1 --profile-dir " + Path("profile")), 0) << m_sLog;
    EXPECT_NE(m_sLog.find("an earlier run kept in"), std::string::npos) << m_sLog;
    KeyValueStore::Close();
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount", -1), 8);
    EXPECT_FALSE(fs::exists(Path("profile/profile.journal")));
}

// Killed after its first match, a run keeps a whole report of that match and a record (the
// part) that replays up to the kill.
TEST_F(ProgramFaultsTest, AKilledRunKeepsItsReportAndRecord) {
    const std::string report = Path("run.json"), record = Path("run.rec");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const std::string program = m_program.string();
        ::execl(program.c_str(), program.c_str(), "--headless", "--autoplay", "--matches", "500",
                "--report", report.c_str(), "--record", record.c_str(), "--seed", "2",
                static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait (at most two minutes) for the first match's report, then kill the run.
    for (int i = 0; i < 1200 && TextFile::Read(report).find("\"outcome\"") == std::string::npos;
         ++i)
        ::usleep(100 * 1000);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    const std::string json = TextFile::Read(report);
    EXPECT_TRUE(json.find("\"outcome\": \"lost\"") != std::string::npos ||
                json.find("\"outcome\": \"won\"") != std::string::npos)
        << json;
    EXPECT_EQ(json.substr(json.size() - 2), "}\n") << json;

    // The record goes under its name when the run ends; killed, it is the part beside it.
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(Run("--headless --replay " + record + ".part"), 0) << m_sLog;
    EXPECT_NE(m_sLog.find("was cut short (its run did not end)"), std::string::npos) << m_sLog;
}
}  // namespace
