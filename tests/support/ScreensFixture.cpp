#include "tests/support/ScreensFixture.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "ads/AdManager.h"
#include "core/MainGame.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"
#include "platform/ui/RectTransform.h"
#include "scenes/ArcadeBuilder.h"
#include "scenes/BattlefieldBuilder.h"
#include "scenes/Scenes.h"
#include "scenes/ScreensBuilder.h"
#include "ui/ChooseBonusButton.h"
#include "ui/ChooseBonusPanel.h"
#include "ui/GameOverUI.h"
#include "ui/GameUIManager.h"
#include "ui/WeaponPanel.h"

const char* const ScreensFixture::kFullBonusTable = R"(<root><TQ7BonusConfig>
<TQ7BonusDatas><ID>0</ID><icon>icon_bigball</icon><name>n0</name><desc>d0</desc><type>0</type><magic>0</magic><levelVal><item>10</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>1</ID><icon>icon_wood</icon><name>n1</name><desc>d1</desc><type>0</type><magic>1</magic><levelVal><item>12</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>2</ID><icon>icon_bomb</icon><name>n2</name><desc>d2</desc><type>0</type><magic>2</magic><levelVal><item>8</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>3</ID><icon>icon_stone</icon><name>n3</name><desc>d3</desc><type>0</type><magic>3</magic><levelVal><item>8</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>4</ID><icon>icon_snowball</icon><name>n4</name><desc>d4</desc><type>0</type><magic>4</magic><levelVal><item>20</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>5</ID><icon>icon_poison</icon><name>n5</name><desc>d5</desc><type>0</type><magic>5</magic><levelVal><item>5</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>6</ID><icon>icon_magnet</icon><name>n6</name><desc>d6</desc><type>1</type><magic>6</magic><levelVal><item>1</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>7</ID><icon>icon_agile</icon><name>n7</name><desc>d7</desc><type>1</type><magic>7</magic><levelVal><item>5</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>8</ID><icon>icon_life</icon><name>n8</name><desc>d8</desc><type>1</type><magic>8</magic><levelVal><item>1</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>9</ID><icon>icon_oil</icon><name>n9</name><desc>d9</desc><type>1</type><magic>9</magic><levelVal><item>60</item></levelVal></TQ7BonusDatas>
<TQ7BonusDatas><ID>10</ID><icon>icon_chest</icon><name>n10</name><desc>d10</desc><type>1</type><magic>10</magic><levelVal><item>1</item></levelVal></TQ7BonusDatas>
</TQ7BonusConfig></root>
)";

namespace {
// Per process, since test programs run side by side.
std::filesystem::path FixtureRoot() {
    return std::filesystem::temp_directory_path() /
           ("crownkeep_screens_fixture_" + std::to_string(::getpid()));
}
}  // namespace

ScreensFixture::ScreensFixture(Options options) {
    const std::filesystem::path root = FixtureRoot();
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "data" / "bonusconfig.xml") << options.sBonusTable;
    Resources::SetRoots(root.string());
    // A fresh store for every fixture: no record, no finished match.
    PlayerPrefs::SetDirectory((root / "prefs").string());
    PlayerPrefs::Close();
    std::filesystem::remove(root / "prefs" / PlayerPrefs::kFileName);
    Time::timeScale = 1;
    Input::Reset();

    SceneManager::RegisterScene("ScreensFixtureFirst", [] {
        Scenes::BuildPersistentServices();
        GameObject::Create("AdManager")->AddComponent<AdManager>()->InitSDK();
    });
    SceneManager::RegisterScene("GameScene", [this, options] {
        ++gameSceneBuilds;
        ctx = GameSceneContext{};
        BattlefieldBuilder::Build(ctx);
        ScreensBuilder::Build(ctx);
        // The arcade starts the match: with no finished match stored, on the first frame.
        if (options.bStartMatch)
            ArcadeBuilder::Build(ctx);
    });
    t.LoadScene("ScreensFixtureFirst");
    t.Frames(1);
    t.LoadScene("GameScene");
    t.Frames(1);
}

ScreensFixture::~ScreensFixture() {
    Time::timeScale = 1;
    Resources::SetRoots("");
    PlayerPrefs::Close();
}

MainGame& ScreensFixture::game() const {
    return *ctx.mainGame;
}

PlayerConfig& ScreensFixture::player() const {
    return ctx.mainGame->playerConfig;
}

GameUIManager& ScreensFixture::ui() const {
    return *ctx.uiManager;
}

GameHudUI& ScreensFixture::hud() const {
    return *ctx.uiManager->GameHUD();
}

ChooseBonusPanel& ScreensFixture::bonusPanel() const {
    return *ctx.uiManager->chooseBonusPanel;
}

ChooseBonusButton& ScreensFixture::card(int i) const {
    return *bonusPanel().listChooseBtn.at(static_cast<size_t>(i));
}

WeaponPanel& ScreensFixture::weaponPanel() const {
    return *ctx.uiManager->GetWeaponPanel();
}

GameOverUI& ScreensFixture::gameOver() const {
    return *ctx.uiManager->gameOverUI;
}

AdManager& ScreensFixture::ads() const {
    return *AdManager::Instance();
}

Vec2 ScreensFixture::CentreOf(GameObject& element) {
    return element.GetComponent<RectTransform>()->GetScreenRect().center();
}

void ScreensFixture::TapElement(GameObject& element) {
    t.Tap(CentreOf(element));
    t.Frames(1);
}

void ScreensFixture::LevelUp(int iSurplus) {
    game().AddExp(player().m_iExpFullRange - player().m_iExpValue + iSurplus);
}

int ScreensFixture::SoundCount(const std::string& sName) const {
    const AudioSystem* audio = Engine::Current().GetSystem<AudioSystem>();
    return audio ? audio->CountPlayed("sound/" + sName) : 0;
}
