// Coins and upgrades: a purchase in the store is all or nothing, even with copies of the game
// buying and earning at once; the level bought is what the match's picks grant; the results
// add what the match earned.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/MainGame.h"
#include "data/GlobalConfig.h"
#include "data/ProfileConfig.h"
#include "data/Upgrades.h"
#include "kinds/BonusType.h"
#include "platform/render/Sprite.h"
#include "platform/services/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/ScreensFixture.h"
#include "tests/support/StoreFolderTest.h"
#include "ui/ChooseBonusButton.h"
#include "ui/GameOverUI.h"
#include "ui/GameUIManager.h"

namespace {
using Trade = KeyValueStore::TradeResult;

class TradeTest : public StoreFolderTest {};

std::string ShippedBonusTable() {
    std::ifstream in(std::string(CROWNKEEP_ASSET_DIR) + "/data/bonusconfig.xml");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST_F(TradeTest, ATradeIsMadeWholeOrNotAtAll) {
    struct Case {
        const char* name;
        const char* coinsSql;  // the stored coins; null: absent
        const char* levelSql;  // the stored level; null: absent
        int from, price;
        Trade result;
        int coinsAfter, levelAfter;  // as read through the profile
    };
    for (const Case& c : {
             Case{"enough coins", "100", nullptr, 0, 60, Trade::Done, 40, 1},
             Case{"exactly enough", "60", "1", 1, 60, Trade::Done, 0, 2},
             Case{"too few", "59", "1", 1, 60, Trade::TooFew, 59, 1},
             Case{"no coins yet", nullptr, nullptr, 0, 60, Trade::TooFew, 0, 0},
             Case{"bought meanwhile", "100", "2", 1, 60, Trade::Moved, 100, 2},
             // A stored level outside 0 to 3 is read as the nearest, as the profile reads it.
             Case{"level below the range", "100", "-4", 0, 60, Trade::Done, 40, 1},
             Case{"level above the range", "100", "9", 2, 60, Trade::Moved, 100, 3},
             // Values of another kind are not written over; a read sets them aside.
             Case{"coins held as text", "'100'", nullptr, 0, 0, Trade::TooFew, 0, 0},
             Case{"level held as text", "100", "'one'", 0, 60, Trade::Moved, 100, 0},
         }) {
        SCOPED_TRACE(c.name);
        KeyValueStore::DeleteKey("Coins");
        KeyValueStore::DeleteKey("BonusLevel3");
        KeyValueStore::DeleteKey("SetAside.Coins");
        KeyValueStore::Close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir / KeyValueStore::kFileName).c_str(), &db), SQLITE_OK);
        for (const auto& [key, value] :
             {std::pair{"Coins", c.coinsSql}, {"BonusLevel3", c.levelSql}}) {
            if (!value)
                continue;
            const std::string sql =
                std::string("INSERT INTO prefs VALUES ('") + key + "', " + value + ")";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(db);
        ProfileConfig profile;
        EXPECT_EQ(profile.BuyBonusLevel(3, c.from, c.price), c.result);
        EXPECT_EQ(profile.Coins(), c.coinsAfter);
        EXPECT_EQ(profile.GetBonusLevel(3), c.levelAfter);
    }
}

// A store another process holds locked past the wait takes no trade, and loses nothing: the
// same trade goes through once the lock is gone.
TEST_F(TradeTest, ALockedStoreTakesNoTradeAndKeepsTheCoins) {
    ProfileConfig profile;
    profile.AddCoins(100);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / KeyValueStore::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(profile.BuyBonusLevel(0, 0, 60), Trade::Unsaved);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(profile.Coins(), 100);
    EXPECT_EQ(profile.GetBonusLevel(0), 0);
    EXPECT_EQ(profile.BuyBonusLevel(0, 0, 60), Trade::Done);
    EXPECT_EQ(profile.Coins(), 40);
}

// Eight copies of the game on one profile, each earning coins match after match and buying
// the two bonuses' next levels whenever it can: every coin earned is counted, every level
// bought is paid once, and no level is bought twice.
TEST_F(TradeTest, CopiesBuyingAndEarningAtOnceNeverPayTwiceOrLoseACoin) {
    constexpr int kCopies = 8, kMatches = 15, kEarned = 25, kPrice = 70, kStart = 200;
    ProfileConfig().AddCoins(kStart);
    KeyValueStore::Close();
    std::vector<pid_t> children;
    for (int p = 0; p < kCopies; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            KeyValueStore::SetDirectory(m_dir.string());
            ProfileConfig profile;
            int bought = 0;
            for (int m = 0; m < kMatches; ++m) {
                profile.AddCoins(kEarned);
                for (int id : {p % 2, 1 - p % 2}) {
                    const int level = profile.GetBonusLevel(id);
                    if (level < ProfileConfig::kMaxBonusLevel &&
                        profile.BuyBonusLevel(id, level, kPrice) == Trade::Done)
                        ++bought;
                }
            }
            KeyValueStore::Close();
            _exit(KeyValueStore::health() == KeyValueStore::Health::Saving ? bought : 100);
        }
        children.push_back(pid);
    }
    int bought = 0;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 100);
        bought += WEXITSTATUS(status);
    }
    ProfileConfig profile;
    EXPECT_EQ(bought, 2 * ProfileConfig::kMaxBonusLevel) << "every level bought, none twice";
    EXPECT_EQ(profile.GetBonusLevel(0) + profile.GetBonusLevel(1), bought);
    EXPECT_EQ(profile.Coins(), kStart + kCopies * kMatches * kEarned - bought * kPrice);
}

// The shipped bonus table, with levels bought before the match: a pick grants its level's
// value, and the card says so with its stars lit.
TEST(UpgradedMatchTest, ABonusBoughtToLevelTwoGrantsItsLevelTwoValue) {
    ScreensFixture::Options options;
    options.sBonusTable = ShippedBonusTable();
    ScreensFixture screens(options);
    const BonusConfig::BonusData& bigBall = *GlobalConfig::Instance()->GetBonusData(0);
    const BonusConfig::BonusData& life = *GlobalConfig::Instance()->GetBonusData(8);
    ASSERT_NE(bigBall.GetLevelValue(2), bigBall.GetLevelValue(0));
    ProfileConfig& profile = GlobalConfig::Instance()->profileConfig();
    for (int id : {0, 8})
        for (int i = 0; i < 2; ++i)
            profile.AddBonusLevel(id);
    // The next match reads the levels bought.
    screens.t.LoadSceneNow("GameScene");
    screens.t.Frames(1);
    PlayerConfig& player = screens.player();
    EXPECT_EQ(player.GetBonusLevel(0), 2);
    EXPECT_EQ(player.GetBonusLevel(1), 0);

    for (const auto& [card, id] : {std::pair{0, 0}, {1, 8}}) {
        screens.LevelUp();
        screens.RealSeconds(0.6f);  // the panel has faded in
        ChooseBonusButton& button = screens.card(card);
        button.Initialize(id, false);
        if (id == 0) {
            EXPECT_EQ(button.txtName->text(),
                      "Big Ball x " + std::to_string(bigBall.GetLevelValue(2)));
            EXPECT_EQ(button.listStarIcons[1]->sprite()->path(), "staricon");
            EXPECT_EQ(button.listStarIcons[2]->sprite()->path(), "graystaricon");
        }
        screens.TapElement(button.node());
    }
    EXPECT_EQ(player.m_weapon, (IdCount{0, bigBall.GetLevelValue(2)}));
    // The magnet grants the same at every level: its card has no stars to fill.
    screens.card(2).Initialize(6, false);
    EXPECT_FALSE(screens.card(2).listStarIcons[0]->node().active());
    EXPECT_TRUE(screens.card(0).listStarIcons[0]->node().active());
    // Level two of the stand-in king grants two: both stand in.
    ASSERT_EQ(life.GetLevelValue(2), 2);
    EXPECT_EQ(player.GetSkillListData(player.GetSkillIndexByMagic(8)).count, 2);
    for (const auto& fake : screens.game().lstFakeKings)
        EXPECT_TRUE(fake->active());
}

// The results add what the match earned to the coins, and show both; a new record earns more.
TEST(ResultsCoinsTest, TheMatchsCoinsAreAddedAndShownWithTheTotal) {
    for (const bool bRecord : {false, true}) {
        SCOPED_TRACE(bRecord ? "a new record" : "no record");
        ScreensFixture match;
        ProfileConfig& profile = GlobalConfig::Instance()->profileConfig();
        profile.AddCoins(100);
        profile.SetBestRecord(bRecord ? 10 : 500);
        match.player().m_fTime = 60;
        match.player().m_iPlayerLevel = 6;
        match.game().GameOver();
        match.ui().ShowGameOverUITitle(false);
        match.t.Frames(1);
        const int earned = Upgrades::Earned(0, 6, bRecord);
        EXPECT_EQ(earned, 5 * Upgrades::kCoinsPerLevel + (bRecord ? Upgrades::kCoinsForRecord : 0));
        GameOverUI& over = match.gameOver();
        EXPECT_EQ(over.m_txtCoins->text(), "+" + std::to_string(earned));
        EXPECT_EQ(over.m_txtCoinsTotal->text(), "Total " + std::to_string(100 + earned));
        EXPECT_EQ(over.m_txtCoinsTitle->text(), "Coins");
        EXPECT_EQ(profile.Coins(), 100 + earned);
        // Showing the results does not count them again.
        match.ui().ShowGameOverUI();
        match.t.Seconds(0.5f);
        EXPECT_EQ(profile.Coins(), 100 + earned);
    }
}

// The program's player in code spends nothing unless asked; asked, it buys on the Upgrades
// screen the cheapest next levels it can pay for, each paid once, before the match.
TEST_F(TradeTest, TheProgramsPlayerInCodeBuysOnlyWhenAsked) {
    constexpr int kCoins = 500;
    ProfileConfig profile;
    profile.SetPrivacyAgreed(true);
    profile.AddCoins(kCoins);
    KeyValueStore::Close();
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "crownkeep";
    const std::filesystem::path log = m_dir / "game.log";
    auto run = [&](const std::string& sOptions) {
        const std::string command = "'" + program.string() + "' --headless --autoplay " + sOptions +
                                    " --seconds 15 --profile-dir '" + m_dir.string() + "' --log '" +
                                    log.string() + "' 2> '" + (m_dir / "stderr.txt").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        KeyValueStore::Close();
    };
    run("");
    EXPECT_EQ(profile.Coins(), kCoins);
    run("--buy-upgrades");
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int bought = 0, spent = 0;
    for (int id = 0; id < static_cast<int>(BonusType::Count); ++id)
        for (int level = 0; level < profile.GetBonusLevel(id); ++level) {
            ++bought;
            spent += Upgrades::Price(level);
        }
    // The cheapest first: every first level before any second.
    EXPECT_EQ(bought, kCoins / Upgrades::Price(0)) << text;
    EXPECT_EQ(profile.Coins(), kCoins - spent);
    EXPECT_LT(profile.Coins(), Upgrades::Price(0));
    EXPECT_NE(text.find("Upgrade bought: bonus 0 to level 1 for " +
                        std::to_string(Upgrades::Price(0)) + " coins"),
              std::string::npos)
        << text;
}
