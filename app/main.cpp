// crownkeep: the game's entry point. Parses the command line, then runs the loop in a
// window or headless.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <iostream>

#include "data/DataChecker.h"
#include "platform/Platform.h"
#include "platform/core/Debug.h"
#include "platform/render/RenderSystem.h"
#include "scenes/Scenes.h"

namespace {
struct AppOptions {
    PlatformOptions platform;
    float fSeconds = -1;  // headless: simulated seconds to run; window: real seconds
    std::string sScreenshot;
    bool bHelp = false;
    bool bCheckData = false;
    std::string sCheckDataDir;
};

void PrintUsage() {
    std::puts(
        "Usage: crownkeep [options]\n"
        "  --headless           run without a window or audio device\n"
        "  --seed N             seed of the game's random numbers (default 1)\n"
        "  --seconds S          stop after S seconds (headless: simulated at 1/60 s frames)\n"
        "  --screenshot FILE    write the frame after --seconds as PNG, then stop\n"
        "  --profile-dir DIR    keep the player's profile in DIR instead of the user's data "
        "folder\n"
        "  --check-data [DIR]   check the data files of DIR (default: the shipped ones) and exit\n"
        "  --physics-debug      draw the outlines of every collider over the scene\n"
        "  --help               this text");
}

bool ParseArgs(int argc, char** argv, AppOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            o.platform.bHeadless = true;
        } else if (a == "--seed") {
            const char* v = next();
            if (!v)
                return false;
            o.platform.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--seconds") {
            const char* v = next();
            if (!v)
                return false;
            o.fSeconds = std::strtof(v, nullptr);
        } else if (a == "--screenshot") {
            const char* v = next();
            if (!v)
                return false;
            o.sScreenshot = v;
        } else if (a == "--profile-dir") {
            const char* v = next();
            if (!v)
                return false;
            o.platform.sProfileDir = v;
        } else if (a == "--check-data") {
            o.bCheckData = true;
            if (i + 1 < argc && argv[i + 1][0] != '-')
                o.sCheckDataDir = argv[++i];
        } else if (a == "--physics-debug") {
            o.platform.bPhysicsDebug = true;
        } else if (a == "--help" || a == "-h") {
            o.bHelp = true;
        } else {
            std::fprintf(stderr, "Unknown option: %s\n", a.c_str());
            return false;
        }
    }
    return true;
}
// After the last frame: with a screenshot asked for, one more frame is drawn and written.
bool FinishWithScreenshot(Engine& engine, const AppOptions& o, float fFrame) {
    if (o.sScreenshot.empty())
        return true;
    RenderSystem* render = engine.GetSystem<RenderSystem>();
    render->RequestScreenshot(o.sScreenshot);
    engine.Tick(fFrame);
    return render->screenshotWritten();
}

bool RunHeadless(Engine& engine, const AppOptions& o) {
    const float frame = 1.f / 60.f;
    const float seconds = o.fSeconds >= 0 ? o.fSeconds : 5.f;
    const long frames = static_cast<long>(seconds / frame + 0.5f);
    for (long i = 0; i < frames && !engine.quitRequested; ++i)
        engine.Tick(frame);
    return FinishWithScreenshot(engine, o, frame);
}

// Real frame times from the performance counter; runs until the window closes, or for
// --seconds. Frames are paced to about 60 per second when the renderer does not wait for
// the display.
bool RunWindow(Engine& engine, const AppOptions& o) {
    const double freq = double(SDL_GetPerformanceFrequency());
    const double kMaxFrame = 0.1;  // a stall (a dragged window) is not simulated as one jump
    const double kPace = 1.0 / 60.0;
    Uint64 last = SDL_GetPerformanceCounter();
    double elapsed = 0, dt = kPace;
    while (!engine.quitRequested && (o.fSeconds < 0 || elapsed < o.fSeconds)) {
        engine.Tick(float(dt));
        double busy = double(SDL_GetPerformanceCounter() - last) / freq;
        if (busy < kPace)
            SDL_Delay(Uint32((kPace - busy) * 1000.0));
        Uint64 now = SDL_GetPerformanceCounter();
        dt = std::min(double(now - last) / freq, kMaxFrame);
        elapsed += double(now - last) / freq;
        last = now;
    }
    if (engine.quitRequested)
        return true;
    return FinishWithScreenshot(engine, o, float(dt));
}
}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    options.platform.bHeadless = false;
    if (!ParseArgs(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    if (options.bHelp) {
        PrintUsage();
        return 0;
    }
    if (options.bCheckData) {
        const std::string dir = options.sCheckDataDir.empty()
                                    ? std::string(CROWNKEEP_ASSET_DIR) + "/data"
                                    : options.sCheckDataDir;
        const int problems = DataChecker::CheckDataFolder(dir, std::cout);
        std::cout << (problems == 0 ? "Data files are sound: " : "Data files have problems: ")
                  << dir << "\n";
        return problems == 0 ? 0 : 1;
    }
    auto engine = Platform::CreateEngine(options.platform);
    RenderSystem* render = engine->GetSystem<RenderSystem>();
    if (!options.platform.bHeadless && !render->hasWindow()) {
        std::fputs("crownkeep: no window could be opened (see the log above)\n", stderr);
        return 1;
    }
    Scenes::RegisterAll();
    engine->LoadSceneNow(Scenes::kTitleScene);
    bool bOk =
        options.platform.bHeadless ? RunHeadless(*engine, options) : RunWindow(*engine, options);
    return bOk ? 0 : 1;
}
