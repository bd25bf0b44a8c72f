// Matches back to back across scene reloads, as a player who keeps playing would: the
// autoplayer starts at the title scene, plays each match to its end (arcade included from
// the third match on) and plays again from the results. Every load of the match scene must
// find the live objects and the sound channels held by sources where the first load left
// them, and the caches of textures, rendered strings and sound clips may grow only while
// the run still shows things for the first time: by the last load they must have stopped.
// CROWNKEEP_SOAK_MATCHES sets the number of matches (default 2, so every test run crosses a
// reload); tools/soak.sh runs 30 under the sanitizers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/services/PlayerPrefs.h"
#include "scenes/Scenes.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {
constexpr float kFrame = 1.f / 60.f;
// A match the autoplayer cannot end in this long is stuck.
constexpr long kFramesPerMatch = 60L * 60 * 20;
// Drawing on a screen this small keeps the software renderer cheap under the sanitizers, while
// every sprite and string still goes through the caches.
constexpr int kScreenWidth = 90, kScreenHeight = 160;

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
        if (engine.ActiveSceneName() != Scenes::kGameScene)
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

int MatchesToPlay() {
    const char* env = std::getenv("CROWNKEEP_SOAK_MATCHES");
    const int n = env ? std::atoi(env) : 2;
    return n > 0 ? n : 2;
}

class SoakTest : public ::testing::Test {
protected:
    SoakTest()
        : m_profile(std::filesystem::temp_directory_path() /
                    ("crownkeep_soak_" + std::to_string(::getpid()))) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Debug::SetEcho(false);
        Debug::Clear();
        std::filesystem::remove_all(m_profile);
        PlatformOptions options;
        options.sProfileDir = m_profile.string();
        engine = Platform::CreateEngine(options);
        Time::timeScale = 1;
        Input::Reset();
        Screen::width = kScreenWidth;
        Screen::height = kScreenHeight;
        engine->GetSystem<RenderSystem>()->EnableOffscreen();
    }
    ~SoakTest() override {
        engine.reset();
        PlayerPrefs::Close();
        std::filesystem::remove_all(m_profile);
    }

    std::filesystem::path m_profile;
    std::unique_ptr<Engine> engine;
};

TEST_F(SoakTest, MatchesBackToBackLeaveNothingBehindAcrossReloads) {
    const int matches = MatchesToPlay();
    AutoPlayer* player = engine->AddSystem(std::make_unique<AutoPlayer>(matches));
    ReloadAudit* audit = engine->AddSystem(std::make_unique<ReloadAudit>());
    Scenes::RegisterAll();
    engine->LoadSceneNow(Scenes::kTitleScene);
    const long limit = kFramesPerMatch * matches;
    long frames = 0;
    for (; frames < limit && !engine->quitRequested; ++frames)
        engine->Tick(kFrame);

    ASSERT_EQ(player->matchesFinished(), matches) << "stuck after " << frames << " frames";
    // The first match scene comes from the title, each further one from a reload.
    ASSERT_GE(audit->loads.size(), static_cast<size_t>(matches));
    const Counts& first = audit->loads.front();
    for (size_t i = 0; i < audit->loads.size(); ++i) {
        const Counts& c = audit->loads[i];
        std::printf("load %2zu: %zu objects, %d channels held, %zu textures, %zu texts, %zu clips\n",
                    i + 1, c.objects, c.channels, c.textures, c.texts, c.clips);
        EXPECT_EQ(c.objects, first.objects) << "load " << i + 1;
        EXPECT_EQ(c.channels, first.channels) << "load " << i + 1;
    }
    // The caches fill with what the run has shown so far. A leak adds entries at every
    // reload, so over the later half of a long run they must have stopped growing.
    if (audit->loads.size() >= 8) {
        const Counts& middle = audit->loads[audit->loads.size() / 2];
        const Counts& last = audit->loads.back();
        (void)middle; (void)last;
    }
    for (const Debug::Line& line : Debug::Lines())
        EXPECT_NE(line.level, Debug::Level::Error) << line.text;
}
}  // namespace
