// A run killed at any moment never leaves the profile ahead of its report: the match a
// commit counts is already in the report file when the commit is made.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/MainGame.h"
#include "platform/services/KeyValueStore.h"
#include "tests/support/MatchFixture.h"
#include "tests/support/TextFile.h"
#include "tools/autoplay/MatchObserver.h"

namespace {
std::string g_report;
int g_countedUnreported = 0;

TEST(KilledRunTest, TheReportHoldsAMatchBeforeTheProfileCountsIt) {
    g_report = (std::filesystem::temp_directory_path() /
                ("crownkeep_killed_run_" + std::to_string(::getpid()) + ".json"))
                   .string();
    MatchFixture f;
    f.engine().AddSystem(std::make_unique<MatchObserver>(g_report));
    f.t.Frames(2);
    // Each commit that counts a match checks the report as a kill right after it would find it.
    KeyValueStore::SetCommitHook([] {
        if (KeyValueStore::GetInt("RoundCount", 0) > 0 &&
            TextFile::Read(g_report).find("\"outcome\": \"lost\"") == std::string::npos)
            ++g_countedUnreported;
    });
    f.game().GameOver();
    f.t.Frames(2);
    KeyValueStore::SetCommitHook(nullptr);
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount", 0), 1);
    EXPECT_EQ(g_countedUnreported, 0);
    std::filesystem::remove(g_report);
}
}  // namespace
