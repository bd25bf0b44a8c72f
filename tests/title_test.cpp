#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "ads/AdManager.h"
#include "ads/RewardVideo.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "data/Upgrades.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/GameScenes.h"
#include "scenes/TitleSceneBuilder.h"
#include "tests/support/ExpectedErrors.h"
#include "tests/support/TestEngine.h"
#include "ui/LoginScene.h"
#include "ui/PauseController.h"
#include "ui/SettingsPanel.h"
#include "ui/UpgradesPanel.h"

namespace {
std::filesystem::path TestRoot() {
    return std::filesystem::temp_directory_path() /
           ("crownkeep_title_test_" + std::to_string(::getpid()));
}

// The title scene as the game opens it, one launch after another on the same profile. The
// match scene is only counted: these tests end where the title hands over.
class TitleTest : public ::testing::Test {
protected:
    std::unique_ptr<TestEngine> t;
    int gameSceneBuilds = 0;

    void SetUp() override {
        const std::filesystem::path prefs = TestRoot() / "prefs";
        KeyValueStore::SetDirectory(prefs.string());
        KeyValueStore::Close();
        std::filesystem::remove(prefs / KeyValueStore::kFileName);
        Scenes::Register("TitleScene", [] { TitleSceneBuilder::Build(); });
        Scenes::Register("GameScene", [this] { ++gameSceneBuilds; });
        Launch();
    }
    void TearDown() override {
        t.reset();
        Resources::SetRoots("");
        KeyValueStore::Close();
        std::filesystem::remove_all(TestRoot());
    }

    // Quits and starts the game again: a fresh engine over the stored profile.
    void Launch() {
        t.reset();
        KeyValueStore::Close();
        t = std::make_unique<TestEngine>();
        t->LoadSceneNow("TitleScene");
        t->Frames(1);
    }

    // An object of the scene by name, shown or not.
    Node& Find(const std::string& sName) const {
        for (const auto& obj : t->engine().Objects())
            if (obj->name == sName)
                return *obj;
        ADD_FAILURE() << "no object " << sName;
        return *t->engine().Objects().front();
    }
    LoginScene& login() const { return *FindFirst<LoginScene>(); }
    Node& panel() const { return *login().m_objPrivacyPanel; }
    void TapElement(const std::string& sName) {
        t->Tap(Find(sName).GetComponent<UiRect>()->GetScreenRect().center());
        t->Frames(1);
    }
    // A button's caption: the text under its object.
    std::string CaptionOf(const std::string& sName) {
        return Find(sName).FindInChildren<Text>(true)->text();
    }
    int Played(const std::string& sClip) const {
        return t->engine().GetSystem<AudioSystem>()->CountPlayed(sClip);
    }
};
}  // namespace

TEST_F(TitleTest, FirstLaunchAsksForAgreementBeforeStartOrAdvertising) {
    EXPECT_TRUE(panel().active());
    EXPECT_TRUE(login().InPrivacyShow());
    EXPECT_EQ(Played("sound/login"), 1);
    EXPECT_FALSE(AdsSdk::IsInitialised());
    EXPECT_FALSE(AdManager::Instance()->m_rewardVideo);

    // Start is inert behind the panel, even when called directly.
    login().OnClick();
    t->Seconds(1.5f);
    EXPECT_EQ(gameSceneBuilds, 0);
    EXPECT_EQ(Played("sound/click"), 0);

    TapElement("AgreeButton");
    EXPECT_FALSE(panel().active());
    EXPECT_FALSE(login().InPrivacyShow());
    EXPECT_TRUE(AdsSdk::IsInitialised());
    EXPECT_TRUE(AdManager::Instance()->m_rewardVideo);
    EXPECT_EQ(KeyValueStore::GetInt("PrivacyAgreed", 0), 1);

    // The start button works at once and hands over through the scene loader's fade.
    TapElement("StartButton");
    EXPECT_EQ(Played("sound/click"), 1);
    EXPECT_EQ(gameSceneBuilds, 0);
    t->Seconds(0.7f);
    EXPECT_EQ(gameSceneBuilds, 1);

    Launch();
    EXPECT_FALSE(panel().active());
    EXPECT_FALSE(login().InPrivacyShow());
    EXPECT_TRUE(AdsSdk::IsInitialised());
}

TEST_F(TitleTest, DenyQuitsWithoutStoringAnything) {
    TapElement("DenyButton");
    EXPECT_TRUE(t->engine().quitRequested);
    EXPECT_FALSE(KeyValueStore::HasKey("PrivacyAgreed"));
    EXPECT_FALSE(AdsSdk::IsInitialised());

    Launch();
    EXPECT_TRUE(panel().active());
    EXPECT_TRUE(login().InPrivacyShow());
}

// A publisher's address as it stands, or the shipped page from the game's files.
static bool OpenedThePolicy() {
    const std::string opened = Device::LastOpenedURL();
    return opened == CROWNKEEP_POLICY_URL ||
           (opened.starts_with("file://") && opened.ends_with("/" CROWNKEEP_POLICY_URL));
}

TEST_F(TitleTest, DetailsOpensThePolicyPageAndKeepsThePanel) {
    TapElement("DetailButton");
    EXPECT_TRUE(OpenedThePolicy()) << Device::LastOpenedURL();
    EXPECT_TRUE(panel().active());
    EXPECT_TRUE(login().InPrivacyShow());
    EXPECT_FALSE(KeyValueStore::HasKey("PrivacyAgreed"));
}

TEST_F(TitleTest, TitleBobsInTwoSecondLegsBetweenItsStartAndFourTenthsAbove) {
    const Transform& title = login().m_objTitle->transform;
    const float y0 = title.position().y;
    // A leg is 100 physics steps, linear within it.
    t->PhysicsSteps(50);
    EXPECT_NEAR(title.position().y - y0, 0.2f, 1e-3f);
    t->PhysicsSteps(50);
    EXPECT_NEAR(title.position().y - y0, 0.4f, 5e-3f);
    t->PhysicsSteps(100);
    EXPECT_NEAR(title.position().y - y0, 0.f, 1e-2f);

    // Each leg starts where the last one ended, so twenty legs later the title still turns
    // exactly at its start height and 0.4 above it.
    float lowest = title.position().y, highest = lowest;
    int turns = 0;
    float last = title.position().y, rise = 0;
    for (int i = 0; i < 2000; ++i) {
        t->PhysicsSteps(1);
        const float y = title.position().y;
        if ((y - last) * rise < 0)
            ++turns;
        if (y != last)
            rise = y - last;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        last = y;
    }
    EXPECT_NEAR(lowest, y0, 1e-4f);
    EXPECT_NEAR(highest, y0 + 0.4f, 1e-4f);
    EXPECT_GE(turns, 19);
    EXPECT_LE(turns, 20);
}

TEST_F(TitleTest, LanguageChoiceChangesEveryCaptionAtOnceAndIsStoredOnlyOnAgreement) {
    EXPECT_EQ(CaptionOf("StartButton"), "Start Game");
    EXPECT_EQ(CaptionOf("AgreeButton"), "Agree");
    EXPECT_EQ(CaptionOf("Title"), "Crown Keep");

    TapElement("Language2");
    EXPECT_EQ(CaptionOf("StartButton"), "开始游戏");
    EXPECT_EQ(CaptionOf("Title"), "王冠要塞");
    EXPECT_EQ(CaptionOf("AgreeButton"),
              GlobalConfig::Instance()->GetLanguageString("PrivacyAgree"));
    EXPECT_NE(CaptionOf("AgreeButton"), "Agree");
    // Behind the privacy panel the choice is only held: the panel stays, nothing is stored.
    EXPECT_TRUE(login().InPrivacyShow());
    EXPECT_FALSE(KeyValueStore::HasKey("Language"));

    TapElement("AgreeButton");
    EXPECT_EQ(KeyValueStore::GetInt("Language", -1), 2);
    Launch();
    EXPECT_EQ(CaptionOf("StartButton"), "开始游戏");
    // Once agreed, a choice is stored at once.
    TapElement("Language1");
    EXPECT_EQ(CaptionOf("StartButton"), "Start Game");
    EXPECT_EQ(KeyValueStore::GetInt("Language", -1), 1);
}

TEST_F(TitleTest, LanguagePickedThenDeclinedStoresNothing) {
    TapElement("Language2");
    TapElement("DenyButton");
    EXPECT_TRUE(t->engine().quitRequested);
    EXPECT_FALSE(KeyValueStore::HasKey("Language"));
    Launch();
    EXPECT_EQ(CaptionOf("StartButton"), "Start Game");
}

TEST_F(TitleTest, BackgroundKeepsItsShapeOnTallScreensAndTheSkyAndGrassFillTheRest) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{640, 1136}, Case{450, 800}, Case{1080, 2400}, Case{720, 1600}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::width = c.w;
        Screen::height = c.h;
        Launch();
        const Rect picture = Find("Background").GetComponent<UiRect>()->GetScreenRect();
        EXPECT_NEAR(picture.width, float(c.w), 1.f);
        EXPECT_NEAR(picture.width / picture.height, 640.f / 1136.f, 1e-3f);
        EXPECT_NEAR(picture.center().y, c.h / 2.f, 1.f);
        // Nothing of the screen is left undrawn above or below the picture.
        const Rect sky = Find("Sky").GetComponent<UiRect>()->GetScreenRect();
        const Rect grass = Find("Grass").GetComponent<UiRect>()->GetScreenRect();
        EXPECT_GE(sky.yMax(), float(c.h) - 0.5f);
        EXPECT_LE(grass.y, 0.5f);
        EXPECT_GE(grass.yMax(), picture.y);
    }
    Screen::width = Screen::kReferenceWidth;
    Screen::height = Screen::kReferenceHeight;
}

// The settings behind the title's gear: each switch works at once, reads "On" or "Off" in the
// player's language, and is kept in the profile for the next launch.
TEST_F(TitleTest, SettingsSwitchMusicAndEffectsAndKeepTheChoice) {
    EXPECT_FALSE(Find("Settings").active());  // no gear behind the privacy panel
    TapElement("AgreeButton");
    EXPECT_TRUE(Find("Settings").active());
    Node& settings = Find("SettingsPanel");
    EXPECT_FALSE(settings.active());
    TapElement("SettingsButton");
    ASSERT_TRUE(settings.active());
    EXPECT_EQ(CaptionOf("MusicSwitch"), "On");
    EXPECT_EQ(CaptionOf("EffectsSwitch"), "On");
    EXPECT_EQ(CaptionOf("VibrationSwitch"), "On");
    AudioSource& music = *SFXPlayer::Instance()->musicSource;
    ASSERT_TRUE(music.isPlaying());

    TapElement("MusicSwitch");
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(CaptionOf("MusicSwitch"), "Off");
    EXPECT_EQ(KeyValueStore::GetInt("MusicOn", -1), 0);
    TapElement("MusicSwitch");
    EXPECT_TRUE(music.isPlaying());
    TapElement("MusicSwitch");

    TapElement("EffectsSwitch");
    EXPECT_EQ(KeyValueStore::GetInt("EffectsOn", -1), 0);
    TapElement("VibrationSwitch");
    EXPECT_EQ(CaptionOf("VibrationSwitch"), "Off");
    EXPECT_EQ(KeyValueStore::GetInt("VibrationOn", -1), 0);
    EXPECT_EQ(CaptionOf("ReducedMotionSwitch"), "Off");
    TapElement("ReducedMotionSwitch");
    EXPECT_EQ(CaptionOf("ReducedMotionSwitch"), "On");
    EXPECT_EQ(KeyValueStore::GetInt("ReducedMotion", -1), 1);
    TapElement("LeftHandedSwitch");
    EXPECT_EQ(CaptionOf("LeftHandedSwitch"), "On");
    EXPECT_EQ(KeyValueStore::GetInt("LeftHanded", -1), 1);
    // Larger text takes effect at once, and each scene built later follows the stored setting.
    TapElement("LargerTextSwitch");
    EXPECT_EQ(CaptionOf("LargerTextSwitch"), "On");
    EXPECT_EQ(KeyValueStore::GetInt("LargerText", -1), 1);
    EXPECT_EQ(Text::readingScale, SettingsPanel::kLargerTextScale);
    Text::readingScale = 1;
    SettingsPanel::FollowTextSize();
    EXPECT_EQ(Text::readingScale, SettingsPanel::kLargerTextScale);
    TapElement("LargerTextSwitch");
    EXPECT_EQ(KeyValueStore::GetInt("LargerText", -1), 0);
    EXPECT_EQ(Text::readingScale, 1.f);
    // The same policy as the title's privacy panel, and the panel stays open.
    TapElement("PolicyButton");
    EXPECT_TRUE(OpenedThePolicy()) << Device::LastOpenedURL();
    EXPECT_TRUE(settings.active());
    const int clicks = Played("sound/click");
    TapElement("CloseButton");
    EXPECT_FALSE(settings.active());
    EXPECT_EQ(Played("sound/click"), clicks);  // effects off: the close is silent

    // A language picked here, after the agreement, is stored at once; the captions follow.
    TapElement("SettingsButton");
    Node& chinese = settings.transform.Find("Panel/LanguageChoice/Language2")->node();
    t->Tap(chinese.GetComponent<UiRect>()->GetScreenRect().center());
    t->Frames(1);
    EXPECT_EQ(KeyValueStore::GetInt("Language", -1), 2);
    EXPECT_EQ(CaptionOf("MusicSwitch"), "关");

    Launch();
    EXPECT_FALSE(SFXPlayer::Instance()->musicSource->isPlaying());
    EXPECT_FALSE(SFXPlayer::Instance()->EffectsOn());
    EXPECT_EQ(CaptionOf("StartButton"), "开始游戏");
}

TEST_F(TitleTest, DamagedDataFileIsNamedOnTheTitleScreen) {
    const ExpectedErrors expected({"Game data: data/bonusconfig"});
    EXPECT_FALSE(Find("DataNotice").active());

    const std::filesystem::path data = TestRoot() / "damaged" / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "bonusconfig.xml")
        << "<root><TQ7BonusConfig><TQ7BonusDatas><ID>x</ID></TQ7BonusDatas>"
           "</TQ7BonusConfig></root>";
    Resources::SetRoots((TestRoot() / "damaged").string());
    Launch();

    Node& notice = Find("DataNotice");
    ASSERT_TRUE(notice.active());
    EXPECT_NE(CaptionOf("DataNotice").find("damaged"), std::string::npos);
    EXPECT_NE(Find("Detail").GetComponent<Text>()->text().find("bonusconfig"), std::string::npos);
    // The title still works: the language table loaded before the damaged file.
    EXPECT_EQ(CaptionOf("StartButton"), "Start Game");
}

// A battle table that cannot be read leaves no waves: the title says so, and Start plays no
// match (which would be won at once) and stores nothing.
TEST_F(TitleTest, DataWithoutWavesIsNamedAndStartsNoMatch) {
    const ExpectedErrors expected({"Game data: data/battleconfig", "no match can be played"});
    const std::filesystem::path data = TestRoot() / "damaged" / "data";
    std::filesystem::create_directories(data);
    const std::string utf16("\xff\xfe<\0b\0>\0<\0/\0b\0>\0", 16);
    for (const std::string& text : {std::string(), utf16, std::string("garbage \x01\x02 <<")}) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::ofstream(data / "battleconfig.xml", std::ios::binary | std::ios::trunc) << text;
        Resources::SetRoots((TestRoot() / "damaged").string());
        KeyValueStore::SetInt("PrivacyAgreed", 1);
        Launch();
        ASSERT_TRUE(Find("DataNotice").active());
        EXPECT_NE(Find("Detail").GetComponent<Text>()->text().find("battleconfig"),
                  std::string::npos);
        TapElement("StartButton");
        t->Frames(60);
        EXPECT_EQ(gameSceneBuilds, 0);
        EXPECT_TRUE(Log::Contains("no match can be played"));
        EXPECT_FALSE(KeyValueStore::HasKey("RoundCount"));
    }
}

// The back key on the title: it closes the settings over it, and otherwise leaves the game
// (behind the privacy panel too, storing nothing).
TEST_F(TitleTest, BackClosesTheSettingsThenLeavesTheGame) {
    Input::PressBack();
    t->Frames(1);
    EXPECT_TRUE(t->engine().quitRequested);
    EXPECT_FALSE(KeyValueStore::HasKey("PrivacyAgreed"));

    Launch();
    TapElement("AgreeButton");
    TapElement("SettingsButton");
    Node& settings = Find("SettingsPanel");
    ASSERT_TRUE(settings.active());
    Input::PressBack();
    t->Frames(1);
    EXPECT_FALSE(settings.active());
    EXPECT_FALSE(t->engine().quitRequested);
    Input::PressBack();
    t->Frames(1);
    EXPECT_TRUE(t->engine().quitRequested);
}

// Home brings the title back over what carried over from its first build: the holder, the
// sound player and the ad gateway are found, not built again, and the network is started once
// a run, so the video loaded on the first title is still there after the third return.
TEST_F(TitleTest, HomeAndBackThreeTimesBuildsNothingTwice) {
    GameScenes::RegisterAll();
    TapElement("AgreeButton");
    t->Seconds(1);
    RewardVideo* slot = AdManager::Instance()->m_rewardVideo.get();
    ASSERT_TRUE(slot && slot->IsReady());
    Engine& engine = t->engine();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TapElement("StartButton");
        t->Seconds(1);
        ASSERT_EQ(engine.ActiveSceneName(), GameScenes::kGameScene);
        PauseController& pause = *FindFirst<PauseController>();
        pause.OnPauseBtnClick();
        t->Seconds(0.3f);
        pause.OnHomeBtnClick();
        t->Seconds(0.6f);
        ASSERT_EQ(engine.ActiveSceneName(), GameScenes::kTitleScene);
        EXPECT_EQ(AdManager::Instance()->m_rewardVideo.get(), slot);
        EXPECT_TRUE(slot->IsReady());
    }
    EXPECT_EQ(Log::Count("Multiple instances"), 0);
    EXPECT_EQ(Log::Count("AdsSdk: initialised"), 1);
    EXPECT_EQ(engine.FindAll<GlobalConfig>().size(), 1u);
    EXPECT_EQ(engine.FindAll<SFXPlayer>().size(), 1u);
    EXPECT_EQ(engine.FindAll<AdManager>().size(), 1u);
    EXPECT_EQ(Played("sound/login"), 4);
}

// The Upgrades screen from the title: coins buy a bonus's next level at its price, the stars
// fill, and the button is off when the coins fall short or the bonus is at its top; a bonus
// that grants the same at every level has nothing to buy. What was bought stays bought.
TEST_F(TitleTest, UpgradesBuyTheNextLevelWhileTheCoinsLastAndBackClosesThem) {
    TapElement("AgreeButton");
    ProfileConfig& profile = GlobalConfig::Instance()->profileConfig();
    // One short of all three stars.
    const int coins = Upgrades::Price(0) + Upgrades::Price(1) + Upgrades::Price(2) - 1;
    profile.AddCoins(coins);
    UpgradesPanel& upgrades = *login().m_upgradesPanel;
    ASSERT_FALSE(upgrades.node().active());
    TapElement("UpgradesButton");
    ASSERT_TRUE(upgrades.node().active());
    EXPECT_EQ(upgrades.coins->text(), std::to_string(coins));
    const auto bigBall = [&upgrades] { return upgrades.rows[0]; };
    auto stars = [&upgrades](int id) {
        std::string s;
        for (const auto& star : upgrades.rows[size_t(id)].stars)
            s += star->sprite()->path() == "staricon" ? '*' : '.';
        return s;
    };
    EXPECT_EQ(bigBall().name->text(), "Big Ball");
    EXPECT_EQ(bigBall().icon->sprite()->path(), "icon_bigball_m");
    EXPECT_EQ(bigBall().next->text(), "Throws: 15 → 18");
    EXPECT_EQ(bigBall().price->text(), std::to_string(Upgrades::Price(0)));
    EXPECT_EQ(stars(0), "...");

    // Tapped until the coins fall short: each tap one level, paid once.
    int spent = 0;
    for (int level = 0; level < 3 && spent + Upgrades::Price(level) <= coins; ++level) {
        ASSERT_TRUE(bigBall().buy->interactable);
        TapElement("BuyButton");
        spent += Upgrades::Price(level);
        EXPECT_EQ(profile.GetBonusLevel(0), level + 1);
        EXPECT_EQ(profile.Coins(), coins - spent);
    }
    EXPECT_EQ(upgrades.coins->text(), std::to_string(coins - spent));
    EXPECT_EQ(stars(0), "**.");
    EXPECT_EQ(bigBall().next->text(), "Throws: 22 → 26");
    EXPECT_FALSE(bigBall().buy->interactable) << "too few coins for the third star";
    TapElement("BuyButton");
    EXPECT_EQ(profile.GetBonusLevel(0), 2);
    EXPECT_EQ(profile.Coins(), coins - spent);

    // At the top: the value alone, "Max", off.
    profile.AddBonusLevel(0);
    profile.AddCoins(1000);
    TapElement("BackButton");
    EXPECT_FALSE(upgrades.node().active());
    TapElement("UpgradesButton");
    EXPECT_EQ(stars(0), "***");
    EXPECT_EQ(bigBall().next->text(), "Throws: 26");
    EXPECT_EQ(bigBall().price->text(), "Max");
    EXPECT_FALSE(bigBall().buy->interactable);
    EXPECT_FALSE(bigBall().priceCoin->active());
    // The magnet grants the same at every level: no stars to fill, nothing to buy.
    const UpgradesPanel::Row& magnet = upgrades.rows[6];
    EXPECT_EQ(magnet.next->text(), "Same at every level");
    EXPECT_FALSE(magnet.buy->node().activeInTree());
    EXPECT_FALSE(magnet.stars[0]->node().activeInTree());
    EXPECT_TRUE(upgrades.rows[9].buy->interactable);  // oil, with coins enough

    // The back key closes the screen before it leaves the game.
    Input::PressBack();
    t->Frames(1);
    EXPECT_FALSE(upgrades.node().active());
    EXPECT_FALSE(t->engine().quitRequested);
    Launch();
    EXPECT_EQ(GlobalConfig::Instance()->profileConfig().GetBonusLevel(0), 3);
}

// A purchase the profile cannot save now (another process holds the file) is not made: the
// coins and the level stay, and the screen says so.
TEST_F(TitleTest, AnUpgradeThatCannotBeSavedIsNotMadeAndSaysSo) {
    TapElement("AgreeButton");
    ProfileConfig& profile = GlobalConfig::Instance()->profileConfig();
    profile.AddCoins(Upgrades::Price(0));
    TapElement("UpgradesButton");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(KeyValueStore::StorePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    TapElement("BuyButton");
    UpgradesPanel& upgrades = *login().m_upgradesPanel;
    EXPECT_EQ(upgrades.status->text(), "Not saved: try again");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(profile.Coins(), Upgrades::Price(0));
    EXPECT_EQ(profile.GetBonusLevel(0), 0);
    TapElement("BuyButton");
    EXPECT_EQ(upgrades.status->text(), "");
    EXPECT_EQ(profile.GetBonusLevel(0), 1);
}
