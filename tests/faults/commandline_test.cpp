// Hostile command lines: every value that is not what its option takes is refused with a
// line naming the option, and outputs that cannot be written are refused before a run.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"

namespace {
namespace fs = std::filesystem;

// The line is split at whitespace with no quoting or escaping, so a value holding a space cannot
// be written this way. Runs of spaces count as one break, and an empty line gives no words.
std::vector<std::string> Words(const std::string& sLine) {
    std::istringstream in(sLine);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

TEST(CommandLineTest, RefusesValuesItCannotTake) {
    // Each error is a fragment. The first rows for an option spell out its name and the offending
    // value, and later ones keep only the part they share. The seed 18446744073709551616 is 2^64,
    // one more than 64 bits hold. "--seed -5" and "--seed --headless" differ on purpose: the first
    // takes -5 as a bad value, the second treats the next option as a missing value. The row "-h
    // --help" shows that both spellings count as one option.
    struct Case {
        const char* line;
        const char* error;  // a part of the message
    } cases[] = {
        {"--seed abc", "--seed: \"abc\" is not a whole number"},
        {"--seed -5", "--seed: \"-5\" is not a whole number"},
        {"--seed 12x", "not a whole number"},
        {"--seed 18446744073709551616", "not a whole number"},
        {"--seed --headless", "--seed needs a value"},
        {"--seed", "--seed needs a value"},
        {"--seconds inf", "--seconds: \"inf\" is not a number of seconds"},
        {"--seconds nan", "not a number of seconds"},
        {"--seconds 1e20", "not a number of seconds"},
        {"--seconds -1", "not a number of seconds"},
        {"--matches 0", "--matches: \"0\" is not a whole number from 1"},
        {"--matches 99999999999", "not a whole number"},
        {"--report", "--report needs a value (FILE)"},
        {"--headless --frobnicate", "unknown option \"--frobnicate\""},
        {"--window 450", "--window: \"450\" is not a size WxH"},
        {"--window 450x", "not a size WxH"},
        {"--window x800", "not a size WxH"},
        {"--window 45x800", "not a size WxH"},
        {"--window 450x800x2", "not a size WxH"},
        {"--renderer gpu", "--renderer: \"gpu\" is not software or accelerated"},
        // Options that would do nothing as given, named with what makes them moot.
        {"--matches 3", "--matches needs --autoplay"},
        {"--novice", "--novice needs --autoplay"},
        {"--newcomer", "--newcomer needs --autoplay"},
        {"--buy-upgrades", "--buy-upgrades needs --autoplay"},
        {"--autoplay --novice --newcomer", "--newcomer cannot be combined with --novice"},
        {"--autoplay --replay x.rec", "--autoplay cannot be combined with --replay"},
        {"--replay x.rec --seed 4", "--seed cannot be combined with --replay"},
        {"--replay x.rec --window 450x800", "--window cannot be combined with --replay"},
        {"--replay x.rec --profile-dir p", "--profile-dir cannot be combined with --replay"},
        {"--headless --window 450x800", "--window cannot be combined with --headless"},
        {"--renderer software --headless", "--renderer cannot be combined with --headless"},
        {"--check-data --report r.json", "--report cannot be combined with --check-data"},
        {"--screenshot s.png --check-data d", "--screenshot cannot be combined with --check-data"},
        {"--seed 3 --seed 4", "--seed is given twice"},
        {"--headless --headless", "--headless is given twice"},
        {"-h --help", "--help is given twice"},
        {"--log", "--log needs a value (FILE)"},
    };
    // Options and message are new for every row, so neither a setting nor a text left by an
    // earlier row can decide the result. The expectations do not stop the loop, so one run shows
    // every row that fails.
    for (const Case& c : cases) {
        AppOptions options;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(Words(c.line), options, error)) << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(CommandLineTest, ReadsEveryOptionItKnows) {
    AppOptions o;
    std::string error;
    // An assertion, because the values read below mean nothing if the parse failed. The message is
    // printed with it to show which word was refused.
    ASSERT_TRUE(CommandLine::Parse(
        Words("--headless --seed 18446744073709551615 --seconds 2.5 --autoplay --matches 3 "
              "--report r.json --record r.rec --physics-debug --profile-dir p --log l.txt "
              "--novice --buy-upgrades"),
        o, error))
        << error;
    EXPECT_TRUE(o.platform.bHeadless && o.bAutoplay && o.platform.bPhysicsDebug && o.bNovice &&
                o.bBuyUpgrades);
    // This is 2^64 - 1, the largest seed that fits. The next number up is among the refused values
    // above.
    EXPECT_EQ(o.platform.seed, 18446744073709551615ull);
    // 2.5 has an exact binary form, so the parsed value loses nothing to rounding.
    EXPECT_FLOAT_EQ(o.fSeconds, 2.5f);
    EXPECT_EQ(o.iMatches, 3);
    EXPECT_EQ(o.sReport, "r.json");
    EXPECT_EQ(o.sRecord, "r.rec");
    EXPECT_EQ(o.platform.sProfileDir, "p");
    EXPECT_EQ(o.sLog, "l.txt");

    AppOptions window;
    ASSERT_TRUE(CommandLine::Parse(Words("--window 1280x720 --renderer software"), window, error));
    EXPECT_EQ(window.platform.iWindowWidth, 1280);
    EXPECT_EQ(window.platform.iWindowHeight, 720);
    EXPECT_EQ(window.platform.renderer, RendererChoice::Software);
    // This parse reuses options that already hold bHeadless from the first one. It must still
    // succeed although --renderer and --headless exclude each other, so that conflict is judged by
    // the words of a single call and not by what the options already contain.
    ASSERT_TRUE(CommandLine::Parse(Words("--renderer accelerated"), o, error));
    EXPECT_EQ(o.platform.renderer, RendererChoice::Accelerated);

    // The folder after --check-data is optional, so the option is parsed once as the last word and
    // once with a value. Both pairs deduce to two const char pointers, which lets them share one
    // initializer list.
    for (const auto& [line, dir] :
         {std::pair{"--check-data", ""}, std::pair{"--check-data some/dir", "some/dir"}}) {
        AppOptions check;
        ASSERT_TRUE(CommandLine::Parse(Words(line), check, error)) << error;
        EXPECT_TRUE(check.bCheckData);
        EXPECT_EQ(check.sCheckDataDir, dir);
    }
}

TEST(CommandLineTest, CutsLongValuesInItsMessages) {
    // Together with the one extra character added below, each oversized word is 100001 characters
    // long, which is the count the message has to give.
    const std::string huge(100000, '7');
    // The long word is tried as a number, as an unknown option and as a window size, since each of
    // these is quoted back by a different message.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--seed", huge + "x"}, {"-" + huge}, {"--window", huge + "x"}}) {
        AppOptions options;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(words, options, error));
        // The limit covers the whole message, option name and explanation included. On failure
        // only the first 300 characters are printed, so a message that was not cut does not flood
        // the test log.
        EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
        EXPECT_NE(error.find("(100001 characters)"), std::string::npos) << error.substr(0, 300);
    }
}

TEST(CommandLineTest, UsageListsEveryOption) {
    const std::string usage = CommandLine::Usage();
    // With a start position of 0, rfind can match only at the very beginning, so this tests a
    // prefix. A plain find would also accept the line further down.
    EXPECT_EQ(usage.rfind("Usage: crownkeep [options]\n", 0), 0u);
    // The entries include the value placeholders, so changing how the help describes a value fails
    // here as well as dropping the option.
    for (const char* name : {"--headless", "--seed N", "--seconds S", "--check-data [DIR]",
                             "--matches N", "--replay FILE", "--window WxH", "--help"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

// Gives each test a real folder to aim outputs at. The process id in its name keeps test programs
// running at the same time apart, and "sub" is the folder that tests may make unwritable.
class CommandLineOutputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("crownkeep_cli_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "sub");
    }
    void TearDown() override {
        // Write permission has to come back before the removal, because entries cannot be deleted
        // from a folder that forbids writing.
        fs::permissions(m_dir / "sub", fs::perms::owner_all);
        fs::remove_all(m_dir);
    }
    // The message lands in m_error, which the calls of one test share and nothing here clears.
    // Each refusal in a test therefore looks for a different fragment, so a leftover text cannot
    // pass for the expected one.
    bool Check(const AppOptions& o) { return CommandLine::CheckOutputs(o, m_error); }
    fs::path m_dir;
    std::string m_error;
};

TEST_F(CommandLineOutputsTest, RefusesOutputsThatCannotBeWritten) {
    // None of these files exists yet. Having a folder that can be written to must be enough for an
    // output to be accepted.
    AppOptions ok;
    ok.sReport = (m_dir / "report.json").string();
    ok.sRecord = (m_dir / "sub" / "run.rec").string();
    ok.sScreenshot = "shot.png";  // the working folder
    EXPECT_TRUE(Check(ok)) << m_error;

    AppOptions missing;
    missing.sReport = (m_dir / "nowhere" / "report.json").string();
    EXPECT_FALSE(Check(missing));
    EXPECT_NE(m_error.find("does not exist"), std::string::npos) << m_error;

    AppOptions folder;
    folder.sScreenshot = (m_dir / "sub").string();
    EXPECT_FALSE(Check(folder));
    EXPECT_NE(m_error.find("is a folder"), std::string::npos) << m_error;

    AppOptions same;
    same.sReport = (m_dir / "out").string();
    // "sub/../out" leads to the same file as "out" although the two strings differ, so comparing
    // the paths as text would miss the clash.
    same.sRecord = (m_dir / "sub" / ".." / "out").string();
    EXPECT_FALSE(Check(same));
    EXPECT_NE(m_error.find("--report and --record name the same file"), std::string::npos)
        << m_error;

    AppOptions overReplay;
    // Nothing creates run.rec here, so the refusal has to come from the two options naming one
    // path and not from finding a file there.
    overReplay.sReplay = (m_dir / "run.rec").string();
    overReplay.sRecord = overReplay.sReplay;
    EXPECT_FALSE(Check(overReplay));
    EXPECT_NE(m_error.find("overwrite the record being replayed"), std::string::npos);
}

TEST_F(CommandLineOutputsTest, RefusesAReadOnlyFolder) {
    // Root writes into any folder its permissions forbid, but not into a read-only mount.
    const fs::path sub = m_dir / "sub";
    // Mounting needs privileges. For an ordinary user the call fails and the folder loses its
    // write permission instead, which is enough to stop that user.
    const bool bMounted = ::mount("tmpfs", sub.c_str(), "tmpfs", MS_RDONLY, "size=16k") == 0;
    if (!bMounted)
        fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec);
    // On a read-only mount this fails even for root, so the skip is reached only when the mount
    // was refused and the user is not held back by permissions either.
    if (::access(sub.c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user writes into read-only folders and cannot mount one";
    AppOptions o;
    o.sRecord = (sub / "run.rec").string();
    // An expectation and not an assertion: a failed assertion would leave the test at once and
    // skip the unmount below.
    EXPECT_FALSE(Check(o));
    EXPECT_NE(m_error.find("cannot be written"), std::string::npos) << m_error;
    // The mount must be gone before TearDown, which changes the permissions of this folder and
    // deletes it. Neither works while a read-only file system is mounted on it.
    if (bMounted)
        ::umount2(sub.c_str(), MNT_DETACH);
}
}  // namespace
