#include "tests/support/MatchFixture.h"

#include <string>

#include "core/King.h"
#include "core/MainGame.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/render/Camera.h"
#include "scenes/ArcadeBuilder.h"
#include "scenes/BattlefieldBuilder.h"
#include "scenes/GameScenes.h"
#include "tests/support/FixtureFolder.h"

namespace {
// A bonus table with known first level values: weapons 0 to 5 grant 10, -1 (never granted),
// 8, 8, 20 and 5 throws; the skills 6 to 10 grant 1, 5, 1, 60 and 1.
const std::vector<int> kBonusValues = {10, -1, 8, 8, 20, 5, 1, 5, 1, 60, 1};
}  // namespace

MatchFixture::MatchFixture(Options options) {
    // A fresh store for every fixture: no finished match counted yet.
    FixtureFolder::Prepare("match", FixtureFolder::BonusTable(kBonusValues));
    Scenes::Register("MatchFixture", [this, options] {
        GameScenes::BuildPersistentServices();
        ctx = GameSceneContext{};
        BattlefieldBuilder::Build(ctx);
        // The arcade starts the match: with no finished match stored, on the first frame.
        if (options.bStartMatch)
            ArcadeBuilder::Build(ctx);
    });
    t.LoadSceneNow("MatchFixture");
    engine().FlushDestroyed();
    t.Frames(1);
}

MatchFixture::~MatchFixture() {
    FixtureFolder::Release();
}

MainGame& MatchFixture::game() const {
    return *ctx.mainGame;
}

King& MatchFixture::king() const {
    return *ctx.king;
}

Vec2 MatchFixture::ScreenPoint(Vec2 world) const {
    return ctx.gameCamera->WorldToScreen(world).xy();
}

void MatchFixture::TapWorld(Vec2 world) {
    t.Tap(ScreenPoint(world));
}

std::vector<Node*> MatchFixture::Named(const std::string& sName) const {
    std::vector<Node*> out;
    for (const auto& o : Engine::Current().Objects())
        if (o->name == sName && !o->IsDestroying())
            out.push_back(o.get());
    return out;
}

int MatchFixture::SoundCount(const std::string& sName) const {
    const AudioSystem* audio = Engine::Current().GetSystem<AudioSystem>();
    return audio ? audio->CountPlayed("sound/" + sName) : 0;
}
