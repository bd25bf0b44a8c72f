#pragma once
// A real match for the benchmarks, in this process: the game from its title scene, on a
// fresh profile, played by the autoplayer through the pointer input a player uses, headless or
// drawn in a window of the given size. The same seed on the same screen size plays the same
// match, frame for frame, so a second run can stop at a frame the first one found (the
// autoplayer taps at screen points: another size plays another match).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/TimedSystem.h"
#include "core/MainGame.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/KeyValueStore.h"
#include "scenes/GameScenes.h"
#include "tools/autoplay/AutoPlayer.h"

class BenchMatch {
public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit BenchMatch(uint64_t seed = 1, int iWindowWidth = 0, int iWindowHeight = 0)
        : m_profile(std::filesystem::temp_directory_path() /
                    ("crownkeep_bench_" + std::to_string(::getpid()))) {
        Log::SetEcho(false);
        std::filesystem::remove_all(m_profile);
        PlatformOptions options;
        options.seed = seed;
        options.bHeadless = iWindowWidth <= 0 || iWindowHeight <= 0;
        options.iWindowWidth = iWindowWidth;
        options.iWindowHeight = iWindowHeight;
        options.sProfileDir = m_profile.string();
        m_engine = Platform::CreateEngine(options);
        Time::scale = 1;
        Input::Reset();
        auto player = std::make_unique<AutoPlayer>(1);
        m_player = player.get();
        m_playerTime = m_engine->AddSystem(
            std::make_unique<TimedSystem>(std::move(player), TimedSystem::kPollInput));
        GameScenes::RegisterAll();
        m_engine->LoadSceneNow(GameScenes::kTitleScene);
    }
    ~BenchMatch() {
        m_engine.reset();
        KeyValueStore::Close();
        std::filesystem::remove_all(m_profile);
    }
    BenchMatch(const BenchMatch&) = delete;
    BenchMatch& operator=(const BenchMatch&) = delete;

    Engine& engine() { return *m_engine; }
    long frames() const { return m_frames; }
    // Seconds the autoplayer took, on the monotonic clock.
    double playerSeconds() const { return m_playerTime->seconds(); }

    // The match has ended (the king fell or the last wave was beaten).
    bool Over() const {
        const MainGame* game = MainGame::Instance();
        return m_player->finished() || (game && game->IsGameOver());
    }

    void Frame() {
        m_engine->Tick(kFrame);
        ++m_frames;
    }

private:
    std::filesystem::path m_profile;
    std::unique_ptr<Engine> m_engine;
    AutoPlayer* m_player = nullptr;
    TimedSystem* m_playerTime = nullptr;
    long m_frames = 0;
};
