#include "app/BrowserLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"

namespace {
struct Run {
    std::unique_ptr<Engine> engine;
    bool bHeadless = false;
    float fSeconds = -1;
    std::function<bool()> finish;
    double last = 0, elapsed = 0;
    long frames = 0;
    bool bDrawn = false;
};

constexpr float kFrame = 1.f / 60.f;
// A stall (a tab brought back) is not simulated as one jump.
constexpr double kMaxFrame = 0.1;
// Headless frames per callback stop after this long, so the page stays responsive.
constexpr double kHeadlessBudget = 0.012;

bool Over(const Run& r) {
    return r.engine->quitRequested || (r.fSeconds >= 0 && r.elapsed >= double(r.fSeconds));
}

void Frame(void* arg) {
    Run& r = *static_cast<Run*>(arg);
    const double now = Clock::Seconds();
    if (r.bHeadless) {
        do {
            r.engine->Tick(kFrame);
            r.elapsed = double(++r.frames) * kFrame;
        } while (!Over(r) && Clock::Seconds() - now < kHeadlessBudget);
    } else {
        const double dt = std::min(now - r.last, kMaxFrame);
        r.elapsed += now - r.last;
        r.last = now;
        r.engine->Tick(float(dt));
    }
    // The page fetches what the first frame did not need (the sounds) once it is drawn.
    if (!r.bDrawn) {
        r.bDrawn = true;
        EM_ASM({
            if (Module.onFirstFrame)
                Module.onFirstFrame();
        });
    }
    if (!Over(r))
        return;
    emscripten_cancel_main_loop();
    const bool bOk = r.finish();
    // The page shows what follows: the report of a self-played run, or the screen saying the
    // player has left (a page cannot close itself).
    EM_ASM(
        {
            if (Module.onGameEnd)
                Module.onGameEnd($0 != 0);
        },
        bOk);
}
}  // namespace

void BrowserLoop::Start(std::unique_ptr<Engine> engine, bool bHeadless, float fSeconds,
                        std::function<bool()> finish) {
    // The game lives as long as the page; nothing is left to free it after the last frame.
    static Run run;
    run = Run{std::move(engine), bHeadless, fSeconds, std::move(finish), Clock::Seconds(), 0, 0};
    emscripten_set_main_loop_arg(Frame, &run, 0, false);
}

extern "C" {
// The page wrote a sound's file ("sound/login" beside the assets) after the game started.
EMSCRIPTEN_KEEPALIVE void crownkeep_sound_arrived(const char* sPath) {
    Engine* engine = Engine::CurrentOrNull();
    if (AudioSystem* audio = engine ? engine->GetSystem<AudioSystem>() : nullptr; audio && sPath)
        audio->SoundArrived(sPath);
}
}
