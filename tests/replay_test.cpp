// The crownkeep program's own tools, run as a player would run them: an autoplay match is
// recorded, and its replay must give the same report.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TextFile.h"

namespace {
namespace fs = std::filesystem;

// The record with its frames from iFrom to iTo (excluded) played without the player's
// attention, a "frames" line that spans either mark split in two. A player looking away taps
// nothing: the events of those frames are dropped.
std::string WithoutFocus(const std::string& sRecord, long iFrom, long iTo) {
    std::istringstream in(sRecord);
    std::ostringstream out;
    std::string line;
    long frame = 0;
    auto mark = [&](long at, long count) {
        if (frame <= at && at < frame + count)
            out << "focus " << (at == iFrom ? 0 : 1) << '\n';
    };
    while (std::getline(in, line)) {
        long count = 0;
        if (line.rfind("frames ", 0) == 0)
            count = std::stol(line.substr(7));
        else if (line.rfind("frame ", 0) == 0)
            count = 1;
        if (count > 1) {
            // Split at the marks that fall inside, so each starts on its own frame.
            for (long at : {iFrom, iTo}) {
                if (frame < at && at < frame + count) {
                    out << "frames " << at - frame << '\n';
                    count -= at - frame;
                    frame = at;
                }
            }
        }
        mark(iFrom, count);
        mark(iTo, count);
        const bool bAway = frame >= iFrom && frame < iTo;
        out << ((count > 0 && line.rfind("frames ", 0) == 0) || (count == 1 && bAway)
                    ? "frames " + std::to_string(count)
                    : line)
            << '\n';
        frame += count;
    }
    return out.str();
}

// The record with the back key brought by frames iFrom and iTo, a "frames" line that spans
// either split around it. A player on the pause menu between them taps nothing on the field:
// the pointer events of those frames are dropped.
std::string WithBack(const std::string& sRecord, long iFrom, long iTo) {
    std::istringstream in(sRecord);
    std::ostringstream out;
    std::string line;
    long frame = 0;
    while (std::getline(in, line)) {
        if (line.rfind("frame ", 0) == 0) {
            const bool bBack = frame == iFrom || frame == iTo;
            out << (bBack                          ? "back" + line.substr(5)
                    : frame > iFrom && frame < iTo ? std::string("frames 1")
                                                   : line)
                << '\n';
            ++frame;
        } else if (line.rfind("frames ", 0) == 0) {
            long idle = 0;
            for (const long end = frame + std::stol(line.substr(7)); frame < end; ++frame) {
                if (frame != iFrom && frame != iTo) {
                    ++idle;
                    continue;
                }
                if (idle > 0)
                    out << "frames " << idle << '\n';
                out << "back\n";
                idle = 0;
            }
            if (idle > 0)
                out << "frames " << idle << '\n';
        } else {
            out << line << '\n';
        }
    }
    return out.str();
}

// A record changed on purpose no longer matches its scene digests: they are taken out.
std::string WithoutDigests(const std::string& sRecord) {
    return std::regex_replace(sRecord, std::regex("digest [^\n]*\n"), "");
}

// A number field of the report (the first one with that name).
int ReportInt(const std::string& sReport, const std::string& sField) {
    std::smatch m;
    if (!std::regex_search(sReport, m, std::regex("\"" + sField + "\": (-?[0-9]+)")))
        return -1;
    return std::stoi(m[1]);
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("crownkeep_replay_test_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        program = fs::read_symlink("/proc/self/exe").parent_path() / "crownkeep";
        ASSERT_TRUE(fs::exists(program)) << program;
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the program with the arguments; answers its exit status, stderr kept in sLog.
    int Run(const std::string& sArgs) {
        const fs::path log = root / "stderr.txt";
        const std::string command =
            "'" + program.string() + "' " + sArgs + " > /dev/null 2> '" + log.string() + "'";
        const int status = std::system(command.c_str());
        sLog = TextFile::Read(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Path(const std::string& sName) const { return (root / sName).string(); }

    // One recorded autoplay run of the first minute and a half of a match, shared by the cases.
    void Record() {
        ASSERT_EQ(Run("--headless --autoplay --seed 5 --seconds 90 --record " + Path("run.rec") +
                      " --report " + Path("played.json")),
                  0)
            << sLog;
        played = TextFile::Read(Path("played.json"));
    }

    fs::path root, program;
    std::string sLog, played;
};

TEST_F(ReplayTest, ReplayOfAnAutoplayRunGivesTheSameReport) {
    Record();
    // The autoplayer really played: it threw, defeated soldiers and gathered levels.
    EXPECT_EQ(ReportInt(played, "seed"), 5);
    EXPECT_EQ(ReportInt(played, "frames"), 90 * 60);
    EXPECT_GT(ReportInt(played, "physicsSteps"), 0);
    EXPECT_GT(ReportInt(played, "Ball"), 5) << played;
    EXPECT_GT(ReportInt(played, "enemiesDefeatedTotal"), 3) << played;
    EXPECT_GE(ReportInt(played, "level"), 2) << played;

    ASSERT_EQ(Run("--headless --replay " + Path("run.rec") + " --report " + Path("again.json")), 0)
        << sLog;
    EXPECT_EQ(TextFile::Read(Path("again.json")), played);
}

TEST_F(ReplayTest, ReplayDrivesTheGameOnlyFromTheRecordedEvents) {
    Record();
    // The same frames with every pointer event taken out: the privacy panel is never agreed
    // to, so no match starts and nothing is thrown.
    std::string rec = TextFile::Read(Path("run.rec"));
    rec = std::regex_replace(rec, std::regex("frame [^\n]*\n"), "frames 1\n");
    // With the record's digests kept, the replay sees that it no longer repeats the run.
    TextFile::Write(Path("silent.rec"), rec);
    EXPECT_EQ(Run("--headless --replay " + Path("silent.rec")), 3);
    EXPECT_NE(sLog.find("Replay diverged from its record at frame "), std::string::npos) << sLog;

    // A record made with other data files would not repeat either: refused before it plays.
    TextFile::Write(Path("otherdata.rec"), std::regex_replace(TextFile::Read(Path("run.rec")),
                                                              std::regex("\ndata [0-9a-f]+\n"),
                                                              "\ndata 0123456789abcdef\n"));
    EXPECT_EQ(Run("--headless --replay " + Path("otherdata.rec")), 3);
    EXPECT_NE(sLog.find("was recorded with other data files"), std::string::npos) << sLog;

    TextFile::Write(Path("silent.rec"), WithoutDigests(rec));
    ASSERT_EQ(Run("--headless --replay " + Path("silent.rec") + " --report " + Path("silent.json")),
              0)
        << sLog;
    const std::string silent = TextFile::Read(Path("silent.json"));
    EXPECT_EQ(ReportInt(silent, "frames"), 90 * 60);
    EXPECT_EQ(silent.find("\"outcome\""), std::string::npos) << silent;
}

// A short recorded match of its own: the player looks away for three seconds a little after
// the match starts, comes back to the pause menu and leaves it with the back key. The match
// stood still for exactly that long, whatever the rules did before or after.
TEST_F(ReplayTest, ARecordedLossOfFocusPausesTheReplayedMatch) {
    ASSERT_EQ(Run("--headless --autoplay --seed 5 --seconds 12 --record " + Path("short.rec")), 0)
        << sLog;
    ASSERT_EQ(Run("--headless --replay " + Path("short.rec") + " --report " + Path("seen.json")), 0)
        << sLog;
    const long kFrom = 7 * 60, kTo = 9 * 60;
    TextFile::Write(
        Path("away.rec"),
        WithBack(WithoutDigests(WithoutFocus(TextFile::Read(Path("short.rec")), kFrom, kTo)),
                 kTo + 1, kTo + 1));
    ASSERT_EQ(Run("--headless --replay " + Path("away.rec") + " --report " + Path("away.json")), 0)
        << sLog;
    const std::string seen = TextFile::Read(Path("seen.json")),
                      away = TextFile::Read(Path("away.json"));
    EXPECT_EQ(ReportInt(away, "frames"), 12 * 60);
    std::smatch before, after;
    const std::regex survival("\"survivalSeconds\": ([0-9.]+)");
    ASSERT_TRUE(std::regex_search(seen, before, survival)) << seen;
    ASSERT_TRUE(std::regex_search(away, after, survival)) << away;
    const double paused = double(kTo + 1 - kFrom) / 60;
    EXPECT_NEAR(std::stod(before[1]) - std::stod(after[1]), paused, 1.5 / 60) << away;
}

// The back key through the real program, on a short recorded match of its own: pressed a
// little after the match starts, it opens the pause menu; pressed again two seconds later, on
// the menu, it resumes. The game never leaves: the whole record plays, and the match stood
// still for exactly the two seconds between.
TEST_F(ReplayTest, ARecordedBackKeyPausesThenResumesTheReplayedMatch) {
    ASSERT_EQ(Run("--headless --autoplay --seed 5 --seconds 12 --record " + Path("short.rec")), 0)
        << sLog;
    ASSERT_EQ(Run("--headless --replay " + Path("short.rec") + " --report " + Path("seen.json")), 0)
        << sLog;
    const long kFrom = 7 * 60, kTo = 9 * 60;
    const std::string rec = WithBack(WithoutDigests(TextFile::Read(Path("short.rec"))), kFrom, kTo);
    const std::regex backLine("\nback");
    ASSERT_EQ(std::distance(std::sregex_iterator(rec.begin(), rec.end(), backLine),
                            std::sregex_iterator()),
              2);
    TextFile::Write(Path("back.rec"), rec);
    ASSERT_EQ(Run("--headless --replay " + Path("back.rec") + " --report " + Path("back.json")), 0)
        << sLog;
    const std::string seen = TextFile::Read(Path("seen.json")),
                      back = TextFile::Read(Path("back.json"));
    EXPECT_EQ(ReportInt(back, "frames"), 12 * 60);
    std::smatch before, after;
    const std::regex survival("\"survivalSeconds\": ([0-9.]+)");
    ASSERT_TRUE(std::regex_search(seen, before, survival)) << seen;
    ASSERT_TRUE(std::regex_search(back, after, survival)) << back;
    EXPECT_NEAR(std::stod(before[1]) - std::stod(after[1]), double(kTo - kFrom) / 60, 1.5 / 60)
        << back;
}

TEST_F(ReplayTest, DamagedRecordsAreRefusedWithTheReason) {
    const std::string good =
        "crownkeep-record 1\nseed 3\ndate 20240101\ndt 0x1.111112p-6\nscreen 640 1136\n"
        "frames 10\nframe P 0x1.4p+8 0x1p+9 R 0x1.4p+8 0x1p+9\nend 11\n";
    TextFile::Write(Path("good.rec"), good);
    ASSERT_EQ(Run("--headless --replay " + Path("good.rec")), 0) << sLog;

    const struct {
        const char* sWhat;
        std::string sText;
        const char* sReason;
    } cases[] = {
        {"not a record", "hello\n", "not a crownkeep record"},
        {"wrong frame count", std::regex_replace(good, std::regex("end 11"), "end 12"),
         "the end line counts 12"},
        {"bad event", std::regex_replace(good, std::regex("R 0x1.4p\\+8"), "X 0x1.4p+8"),
         "bad pointer event"},
        {"no seed", std::regex_replace(good, std::regex("seed 3\n"), ""), "no seed"},
        {"bad focus", std::regex_replace(good, std::regex("frames 10\n"), "focus 2\n$&"),
         "bad focus"},
        {"bad profile value",
         std::regex_replace(good, std::regex("date 20240101\n"), "$&profile BestRecord lots\n"),
         "BestRecord is not a whole number"},
    };
    // A record cut short by a crash replays the lines it has, with a warning.
    TextFile::Write(Path("cut.rec"), good.substr(0, good.find("end")) + "frames 1");
    EXPECT_EQ(Run("--headless --replay " + Path("cut.rec")), 0) << sLog;
    EXPECT_NE(sLog.find("was cut short (its run did not end); replaying its 11 frames"),
              std::string::npos)
        << sLog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sWhat);
        TextFile::Write(Path("bad.rec"), c.sText);
        EXPECT_EQ(Run("--headless --replay " + Path("bad.rec")), 2);
        EXPECT_NE(sLog.find("cannot replay"), std::string::npos) << sLog;
        EXPECT_NE(sLog.find(c.sReason), std::string::npos) << sLog;
    }
    EXPECT_EQ(Run("--headless --replay " + Path("missing.rec")), 2);
    EXPECT_NE(sLog.find("cannot open the file"), std::string::npos) << sLog;
}
}  // namespace
