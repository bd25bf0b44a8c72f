// The program under hostile runs, as a player or a script would start it: bad options, a
// record that claims a day of frames, a full disk under the screenshot, a second copy of the
// game on a profile in use. Each ends with a clear line and the right exit status.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Starts the built game as a child process with bad options, bad records, a full disk, a profile
// in use and a sudden kill, then checks its exit status, its error output and the files it leaves.
// Run goes through the shell, waits for the end and keeps the error output in m_sLog; the kill
// test starts its first run with fork and exec instead, to have a process id to kill. Status 2 is
// expected for a refused option or record, 1 for a screenshot that fails and 0 for a run that goes
// through.
class ProgramFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            fs::temp_directory_path() / ("crownkeep_program_faults_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "disk");
        // The game is looked for beside the running test program, so both must be built into the
        // same folder.
        m_program = fs::read_symlink("/proc/self/exe").parent_path() / "crownkeep";
        ASSERT_TRUE(fs::exists(m_program)) << m_program;
    }
    void TearDown() override {
        // A folder with something mounted on it cannot be deleted, so the disk goes first.
        // MNT_DETACH works even while a file on it is still open.
        if (m_bMounted)
            ::umount2((m_dir / "disk").c_str(), MNT_DETACH);
        KeyValueStore::SetDirectory("");
        fs::remove_all(m_dir);
    }
    // Runs the program; answers its exit status, its error output kept in m_sLog.
    int Run(const std::string& sArgs) {
        const fs::path log = m_dir / "stderr.txt";
        // The program and log paths are quoted, but sArgs is left for the shell to split into
        // options, so a path put into it must hold no spaces. The redirection empties the log
        // first, so m_sLog holds the last run only.
        const std::string command = "SDL_VIDEODRIVER=offscreen '" + m_program.string() + "' " +
                                    sArgs + " > /dev/null 2> '" + log.string() + "'";
        const int status = std::system(command.c_str());
        m_sLog = TextFile::Read(log);
        // A child that did not exit normally, or that std::system could not start, gives -1, which
        // no real exit status from 0 to 255 can equal.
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
             "--headless --screenshot " + Path("nowhere/shot.png")}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(m_sLog.find("Usage: crownkeep [options]"), std::string::npos) << m_sLog;
    }
}

TEST_F(ProgramFaultsTest, AHostileRecordIsRefusedAtOnce) {
    // The frame time is a hexadecimal float: about 1.0666667 / 64 = 0.0166667 seconds, or 60
    // frames a second. A day is then 5184000 frames, far below the 99999999999999 claimed in the
    // first case.
    const std::string head =
        "crownkeep-record 1\nseed 3\ndate 20240101\ndt 0x1.111112p-6\n"
        "screen 640 1136\n";
    // The infinite dt follows the good one in head, so a repeated line has to be checked too. The
    // bonus level record has no frames line; its fault must be the one reported, not the missing
    // rest.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"a frame count past a day", head + "frames 99999999999999\nend 0\n", "bad frame count"},
        {"a bonus level that cannot be reached",
         "crownkeep-record 1\nseed 3\nprofile BonusLevel1 9\n", "BonusLevel1 is 9, not 0 to 3"},
        {"an infinite frame time", head + "dt inf\nframes 3\nend 3\n", "bad frame time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // the program starts.
        std::ofstream(Path("bad.rec"), std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(Run("--headless --replay " + Path("bad.rec")), 2);
        EXPECT_NE(m_sLog.find(c.reason), std::string::npos) << m_sLog;
    }
}

TEST_F(ProgramFaultsTest, AScreenshotCutShortIsAnError) {
    m_bMounted = ::mount("tmpfs", (m_dir / "disk").c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!m_bMounted)
        GTEST_SKIP() << "cannot mount a small file system here (needs root): " << strerror(errno);
    // Leave less room than the picture needs.
    {
        // 64 KiB less 60 KiB leaves about 4 KiB for the picture. The block closes the file, and so
        // writes it out, before the run.
        std::ofstream filler(m_dir / "disk" / "filler", std::ios::binary);
        filler << std::string(60 * 1024, 'x');
    }
    // Status 1 and not 2: the folder exists and takes files, so the failure comes only with the
    // writing.
    EXPECT_EQ(
        Run("--headless --seconds 0.1 --screenshot " + (m_dir / "disk" / "shot.png").string()), 1);
    EXPECT_NE(m_sLog.find("Cannot write the screenshot"), std::string::npos) << m_sLog;
    // No half-written picture may stay behind under the name asked for.
    EXPECT_FALSE(fs::exists(m_dir / "disk" / "shot.png"));
}

TEST_F(ProgramFaultsTest, ASecondCopyOnAProfileInUseIsToldAndSavesNothing) {
    KeyValueStore::SetDirectory(Path("profile"));
    KeyValueStore::SetInt("PrivacyAgreed", 1);
    KeyValueStore::SetInt("RoundCount", 7);
    // The test process itself is the first copy: it stores its values, then holds the claim while
    // the child runs on the same folder.
    ASSERT_TRUE(KeyValueStore::ClaimProfile());
    // Status 0, because a profile in use is no reason to refuse the run; the second copy gets a
    // line in the log.
    EXPECT_EQ(Run("--headless --autoplay --matches 1 --profile-dir " + Path("profile")), 0)
        << m_sLog;
    EXPECT_NE(m_sLog.find("another copy of the game plays on the profile"), std::string::npos)
        << m_sLog;
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount", -1), 7);
}
// Killed after its first match, a run keeps a whole report of that match and a record that
// replays up to the kill.
TEST_F(ProgramFaultsTest, AKilledRunKeepsItsReportAndRecord) {
    const std::string report = Path("run.json"), record = Path("run.rec");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // With 500 matches asked for, the run should still be going when the first report shows up.
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const std::string program = m_program.string();
        ::execl(program.c_str(), program.c_str(), "--headless", "--autoplay", "--matches", "500",
                "--report", report.c_str(), "--record", record.c_str(), "--seed", "2",
                static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers copied from
        // the test program, and the normal exit then fails the WIFSIGNALED check below.
        _exit(127);
    }
    // Wait (at most two minutes) for the first match's report, then kill the run.
    for (int i = 0; i < 1200 && TextFile::Read(report).find("\"outcome\"") == std::string::npos;
         ++i)
        ::usleep(100 * 1000);
    ::kill(pid, SIGKILL);
    // A child that ended by itself keeps its own status until waitpid collects it, even if kill
    // came later, so WIFSIGNALED tells the two apart.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    // SIGKILL cannot be caught, so the files hold only what the run wrote while it was playing;
    // nothing can be finished at the end.
    const std::string json = TextFile::Read(report);
    EXPECT_TRUE(json.find("\"outcome\": \"lost\"") != std::string::npos ||
                json.find("\"outcome\": \"won\"") != std::string::npos)
        << json;
    EXPECT_EQ(json.substr(json.size() - 2), "}\n") << json;

    // A record without its end is still replayed with status 0, unlike the bad records above,
    // which get 2.
    EXPECT_EQ(Run("--headless --replay " + record), 0) << m_sLog;
    EXPECT_NE(m_sLog.find("was cut short (its run did not end)"), std::string::npos) << m_sLog;
}
}  // namespace
