/*
 * Brings up the match with its screens by loading two scenes in turn, then gives tests short paths
 * to the parts they check. The accessors dereference pointers in ctx, which the second scene's
 * builder fills again on every load, so references taken from them belong to one build of that
 * scene. Time scale, input and the prepared folder are process-wide, so the constructor sets them
 * up before loading anything.
 */
#include "tests/support/ScreensFixture.h"

#include "ads/AdManager.h"
#include "core/MainGame.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"
#include "scenes/ArcadeBuilder.h"
#include "scenes/BattlefieldBuilder.h"
#include "scenes/GameScenes.h"
#include "scenes/ScreensBuilder.h"
#include "tests/support/FixtureFolder.h"
#include "ui/ChooseBonusButton.h"
#include "ui/ChooseBonusPanel.h"
#include "ui/GameOverUI.h"
#include "ui/GameUIManager.h"
#include "ui/WeaponPanel.h"

// Built during static initialisation, which works because BonusTable relies on no other file's
// dynamically initialised objects.
const std::string ScreensFixture::kFullBonusTable =
    FixtureFolder::BonusTable({10, 12, 8, 8, 20, 5, 1, 5, 1, 60, 1});

ScreensFixture::ScreensFixture(Options options) {
    // A fresh store for every fixture: no record, no finished match.
    FixtureFolder::Prepare("screens", options.sBonusTable);
    Time::scale = 1;
    Input::Reset();

    Scenes::Register("ScreensFixtureFirst", [] {
        GameScenes::BuildPersistentServices();
        Node::Create("AdManager")->AddComponent<AdManager>()->InitSDK();
    });
    Scenes::Register("GameScene", [this, options] {
        // This runs again whenever the scene is reloaded. The counter lets a test notice a
        // rebuild, and the fresh context drops pointers into the previous scene.
        ++gameSceneBuilds;
        ctx = GameSceneContext{};
        BattlefieldBuilder::Build(ctx);
        ScreensBuilder::Build(ctx);
        // The arcade starts the match: with no finished match stored, on the first frame.
        if (options.bStartMatch)
            ArcadeBuilder::Build(ctx);
    });
    t.LoadSceneNow("ScreensFixtureFirst");
    t.Frames(1);
    // The first scene has already run a frame here, so its services exist before the match is
    // built.
    t.LoadSceneNow("GameScene");
    t.Frames(1);
}

ScreensFixture::~ScreensFixture() {
    // A test may end while the game has changed the time scale, and the next fixture in the
    // process would inherit it.
    Time::scale = 1;
    FixtureFolder::Release();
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
    // The checked access throws for an index outside the list, including a negative one, which
    // becomes a huge unsigned value.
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

Vec2 ScreensFixture::CentreOf(Node& element) {
    return element.GetComponent<UiRect>()->GetScreenRect().center();
}

void ScreensFixture::TapElement(Node& element) {
    t.Tap(CentreOf(element));
    t.Frames(1);
}

void ScreensFixture::LevelUp(int iSurplus) {
    // Adds exactly what the current range lacks, plus the surplus: with 50 of 200 gained and a
    // surplus of 10, it adds 160.
    game().AddExp(player().m_iExpFullRange - player().m_iExpValue + iSurplus);
}

int ScreensFixture::SoundCount(const std::string& sName) const {
    const AudioSystem* audio = Engine::Current().GetSystem<AudioSystem>();
    return audio ? audio->CountPlayed("sound/" + sName) : 0;
}
