// The game's log: debug lines go to the --log file only, while warnings, errors and the
// program's notices also reach standard error.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "tests/support/TextFile.h"

namespace {
namespace fs = std::filesystem;

class GameLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("crownkeep_gamelog_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        Log::CloseFile();
        fs::remove_all(m_dir);
    }
    std::string Path(const std::string& sName) const { return (m_dir / sName).string(); }
    fs::path m_dir;
};

TEST_F(GameLogTest, TheFileTakesEveryLevelAndStartsEmptyEachTime) {
    ASSERT_TRUE(Log::OpenFile(Path("game.log")));
    Log::Line("Level Up! Level: 2");
    Log::Notice("Report written: r.json");
    Log::Warning("a warning");
    Log::Error("an error");
    // Each line is in the file as soon as it is written, before the file is closed.
    EXPECT_EQ(TextFile::Read(Path("game.log")),
              "Level Up! Level: 2\nReport written: r.json\n[warn] a warning\n[error] an error\n");
    ASSERT_TRUE(Log::OpenFile(Path("game.log")));
    Log::Line("again");
    Log::CloseFile();
    Log::Line("after closing");
    EXPECT_EQ(TextFile::Read(Path("game.log")), "again\n");
    EXPECT_FALSE(Log::OpenFile(Path("missing/game.log")));
}

// The real program: a minute of a match writes its contact and level lines to the log file,
// and standard error carries none of them.
TEST_F(GameLogTest, TheProgramWritesItsDebugLinesToTheLogOnly) {
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "crownkeep";
    ASSERT_TRUE(fs::exists(program)) << program;
    const auto run = [&](const std::string& sArgs) {
        const std::string command = "'" + program.string() + "' " + sArgs + " > '" +
                                    Path("out.txt") + "' 2> '" + Path("err.txt") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run("--headless --autoplay --seconds 60 --log " + Path("game.log") + " --report " +
                  Path("r.json")),
              0);
    const std::string log = TextFile::Read(Path("game.log"));
    const std::string err = TextFile::Read(Path("err.txt"));
    for (const char* line : {"Level Up! Level: 2", "Soldier touched by ", "Report written: "})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    for (const char* line : {"Level Up!", "Soldier touched by", "AdsSdk"})
        EXPECT_EQ(err.find(line), std::string::npos) << line << "\n" << err;
    EXPECT_NE(err.find("Report written: "), std::string::npos) << err;

    EXPECT_EQ(run("--headless --log " + Path("missing/game.log")), 2);
    EXPECT_NE(TextFile::Read(Path("err.txt")).find("--log"), std::string::npos);
}
}  // namespace
