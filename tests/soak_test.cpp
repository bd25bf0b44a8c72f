// Matches back to back across scene reloads, as a player who keeps playing would: the
// autoplayer starts at the title scene, plays each match to its end (arcade included from
// the third match on) and plays again from the results. Every load of the match scene must
// find the live objects and the sound channels held by sources where the first load left
// them; the caches hold one clip per sound, no more strings than their trim allows, and
// textures only for what the run has shown, so late in a long run they stop growing. No
// error may reach the log.
// CROWNKEEP_SOAK_MATCHES sets the number of matches (default 1: every test run crosses one
// reload); tools/soak.sh runs 30 under the sanitizers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/MainGame.h"
#include "enemies/Soldier.h"
#include "enemies/SoldierManager.h"
#include "enemies/Sorcerer.h"
#include "platform/Platform.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/services/KeyValueStore.h"
#include "scenes/GameScenes.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {
constexpr float kFrame = 1.f / 60.f;
// A match the autoplayer cannot end in this long is stuck, and the run stops there.
constexpr long kFramesPerMatch = 60L * 60 * 20;
// Drawing on a screen this small keeps the software renderer cheap under the sanitizers, while
// every sprite and string still goes through the caches.
constexpr int kScreenWidth = 90, kScreenHeight = 160;

// The text cache drops strings unused for a while once it holds 256; a screen's worth more
// may be in use at once.
constexpr size_t kTextCeiling = 320;
// Runs with at least this many loads show whether textures stop growing.
constexpr size_t kLoadsForTrend = 8;

// Every sound the game can play has a recipe.
size_t SoundRecipes() {
    size_t n = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(CROWNKEEP_ASSET_DIR) + "/sound"))
        n += entry.path().extension() == ".snd";
    return n;
}

struct Counts {
    size_t objects = 0, textures = 0, texts = 0, clips = 0;
    int channels = 0;
};

// Takes the counts each time the match scene has just been built, before its first frame.
class ReloadAudit : public EngineSystem {
public:
    std::vector<Counts> loads;

    void OnSceneLoaded() override {
        Engine& engine = Engine::Current();
        if (engine.ActiveSceneName() != GameScenes::kGameScene)
            return;
        Counts c;
        c.objects = engine.ObjectCount();
        if (const RenderSystem* render = engine.GetSystem<RenderSystem>()) {
            c.textures = render->textures() ? render->textures()->size() : 0;
            c.texts = render->texts() ? render->texts()->size() : 0;
        }
        if (const AudioSystem* audio = engine.GetSystem<AudioSystem>()) {
            c.clips = audio->clipCount();
            c.channels = audio->channelsInUse();
        }
        loads.push_back(c);
    }
};

// Where a stuck match stands: the wave, the enemy counts and every enemy still on the field.
std::string DescribeField() {
    std::ostringstream out;
    Engine& engine = Engine::Current();
    out << "scene " << engine.ActiveSceneName() << ", time scale " << Time::scale;
    if (const MainGame* game = MainGame::Instance())
        out << ", started " << game->IsGameStart() << ", over " << game->IsGameOver() << ", paused "
            << game->IsPaused();
    if (const SoldierManager* manager = SoldierManager::Instance())
        out << "\nwave " << manager->WaveIndex() << ", soldiers counted " << manager->SoldierCount()
            << ", sorcerers counted " << manager->SorcererCount();
    for (const Soldier* s : engine.FindAll<Soldier>()) {
        const Vec3 p = s->transform().position();
        out << "\n  soldier at (" << p.x << ", " << p.y << ") action "
            << static_cast<int>(s->Action()) << " hp " << s->Hp() << " frozen "
            << static_cast<int>(s->Frozen()) << " attackable " << s->CanBeAttacked();
    }
    for (const Sorcerer* s : engine.FindAll<Sorcerer>()) {
        const Vec3 p = s->transform().position();
        out << "\n  sorcerer at (" << p.x << ", " << p.y << ") hp " << s->Hp() << " attackable "
            << s->CanBeAttacked() << " step " << s->MoveStep();
    }
    return out.str();
}

int MatchesToPlay() {
    const char* env = std::getenv("CROWNKEEP_SOAK_MATCHES");
    const int n = env ? std::atoi(env) : 1;
    return n > 0 ? n : 1;
}

class SoakTest : public ::testing::Test {
protected:
    SoakTest()
        : profile(std::filesystem::temp_directory_path() /
                  ("crownkeep_soak_" + std::to_string(::getpid()))) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Log::SetEcho(false);
        Log::Clear();
        std::filesystem::remove_all(profile);
        PlatformOptions options;
        options.sProfileDir = profile.string();
        engine = Platform::CreateEngine(options);
        Time::scale = 1;
        Input::Reset();
        Screen::width = kScreenWidth;
        Screen::height = kScreenHeight;
        engine->GetSystem<RenderSystem>()->EnableOffscreen();
    }
    ~SoakTest() override {
        engine.reset();
        KeyValueStore::Close();
        std::filesystem::remove_all(profile);
    }

    std::filesystem::path profile;
    std::unique_ptr<Engine> engine;
};

TEST_F(SoakTest, MatchesBackToBackLeaveNothingBehindAcrossReloads) {
    const int matches = MatchesToPlay();
    // One match more than are played: the autoplayer plays again after the last one, and the
    // run ends on that reload.
    AutoPlayer* player = engine->AddSystem(std::make_unique<AutoPlayer>(matches + 1));
    ReloadAudit* audit = engine->AddSystem(std::make_unique<ReloadAudit>());
    GameScenes::RegisterAll();
    engine->LoadSceneNow(GameScenes::kTitleScene);
    long frames = 0, matchStart = 0;
    int finished = 0;
    for (; frames - matchStart < kFramesPerMatch && !engine->quitRequested &&
           audit->loads.size() <= static_cast<size_t>(matches);
         ++frames) {
        engine->Tick(kFrame);
        if (player->matchesFinished() != finished) {
            finished = player->matchesFinished();
            matchStart = frames;
        }
    }

    ASSERT_EQ(player->matchesFinished(), matches)
        << "stuck after " << frames << " frames; " << DescribeField();
    // The first match scene comes from the title, each further one from a reload.
    ASSERT_EQ(audit->loads.size(), static_cast<size_t>(matches) + 1);
    const size_t recipes = SoundRecipes();
    const Counts& first = audit->loads.front();
    for (size_t i = 0; i < audit->loads.size(); ++i) {
        const Counts& c = audit->loads[i];
        std::printf(
            "load %2zu: %zu objects, %d channels held, %zu textures, %zu texts, %zu clips\n", i + 1,
            c.objects, c.channels, c.textures, c.texts, c.clips);
        EXPECT_EQ(c.objects, first.objects) << "load " << i + 1;
        EXPECT_EQ(c.channels, first.channels) << "load " << i + 1;
        // One clip per sound, however often it plays; strings past the cache's trim are
        // dropped.
        EXPECT_LE(c.clips, recipes) << "load " << i + 1;
        EXPECT_LE(c.texts, kTextCeiling) << "load " << i + 1;
    }
    // Textures fill with what the run has shown so far, a few more whenever something shows
    // for the first time. A leak (a sprite made anew for every scene, say) adds them at every
    // reload, so over the later half of a long run they must come at under two a reload.
    // Rasters no longer drawn are let go, so the count may also fall.
    if (audit->loads.size() >= kLoadsForTrend) {
        const size_t middle = audit->loads.size() / 2;
        const size_t later = audit->loads.size() - 1 - middle;
        EXPECT_LT(audit->loads.back().textures, audit->loads[middle].textures + 2 * later);
    }
    for (const Log::Entry& line : Log::Entries())
        EXPECT_NE(line.level, Log::Level::Error) << line.text;
}
}  // namespace
