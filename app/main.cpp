// crownkeep: the game's entry point. Parses the command line, then runs the loop in a
// window or headless.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/FramePacer.h"
#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif
#include "data/DataChecker.h"
#include "platform/Platform.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/GraphicsProbe.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Resources.h"
#include "platform/window/Window.h"
#include "scenes/GameScenes.h"
#include "tools/autoplay/InputRecorder.h"
#include "tools/autoplay/InputReplayer.h"
#include "tools/autoplay/MatchObserver.h"
#include "tools/autoplay/RunFingerprint.h"
#include "tools/autoplay/ScratchFolder.h"
#if CROWNKEEP_AUTOPLAY
#include "tools/autoplay/AutoPlayer.h"
#endif

namespace {
// The exit status of a replay that does not repeat its record.
constexpr int kDiverged = 3;

// The self-playing player is an optional part of the program (CMake option CROWNKEEP_AUTOPLAY).
constexpr bool kHasAutoPlayer = CROWNKEEP_AUTOPLAY;

// A headless autoplay run without --seconds stops after this long per match, as a timeout.
constexpr float kAutoplaySecondsPerMatch = 30 * 60;

// After the last frame: with a screenshot asked for, one more frame is drawn and written.
bool FinishWithScreenshot(Engine& engine, const AppOptions& o, float fFrame) {
    if (o.sScreenshot.empty())
        return true;
    RenderSystem* render = engine.GetSystem<RenderSystem>();
    render->RequestScreenshot(o.sScreenshot);
    engine.Tick(fFrame);
    return render->screenshotWritten();
}

// Simulated seconds a headless run lasts.
float HeadlessSeconds(const AppOptions& o) {
    return o.fSeconds >= 0 ? o.fSeconds
           : o.bAutoplay   ? kAutoplaySecondsPerMatch * float(o.iMatches)
                           : 5.f;
}

// Frames of 1/60 s, or the recorded frame times of a replay (to the record's end).
bool RunHeadless(Engine& engine, const AppOptions& o, InputReplayer* replay) {
    const float frame = 1.f / 60.f;
    float dt = frame;
    if (replay) {
        while (!engine.quitRequested && replay->NextFrame(dt))
            engine.Tick(dt);
        return FinishWithScreenshot(engine, o, dt);
    }
    const float seconds = HeadlessSeconds(o);
    const long frames = static_cast<long>(seconds / frame + 0.5f);
    for (long i = 0; i < frames && !engine.quitRequested; ++i)
        engine.Tick(frame);
    return FinishWithScreenshot(engine, o, frame);
}

// Real frame times from the performance counter; runs until the window closes, or for
// --seconds. FramePacer sets the rate from what the frames drew, and the wait between frames
// ends when input comes. A replay takes its frame times from the record and is paced by them.
bool RunWindow(Engine& engine, const AppOptions& o, InputReplayer* replay) {
    const double kMaxFrame = 0.1;  // a stall (a dragged window) is not simulated as one jump
    RenderSystem* render = engine.GetSystem<RenderSystem>();
    Window* window = engine.GetSystem<Window>();
    FramePacer pacer;
    unsigned long long drawn = render->framesDrawn();
    double last = Clock::Seconds();
    double elapsed = 0, dt = FramePacer::kFull;
    float recorded = 0;
    while (!engine.quitRequested && (o.fSeconds < 0 || elapsed < o.fSeconds)) {
        if (replay && !replay->NextFrame(recorded))
            return FinishWithScreenshot(engine, o, recorded);
        engine.Tick(replay ? recorded : float(dt));
        const bool bDrawn = render->framesDrawn() != drawn;
        drawn = render->framesDrawn();
        if (replay) {
            Clock::Sleep(double(recorded) - (Clock::Seconds() - last));
        } else {
            const bool bInput = !Input::FrameEvents().empty() || Input::Held();
            const double now = Clock::Seconds();
            window->WaitForEvent(pacer.AfterFrame(now, bDrawn, bInput) - (now - last));
        }
        const double now = Clock::Seconds();
        dt = std::min(now - last, kMaxFrame);
        elapsed += now - last;
        last = now;
    }
    if (engine.quitRequested)
        return true;
    return FinishWithScreenshot(engine, o, float(dt));
}

int Run(AppOptions& options) {
    if (options.bAutoplay && !kHasAutoPlayer) {
        std::fputs("crownkeep: this build has no self-playing player (--autoplay)\n", stderr);
        return 2;
    }
    if (options.bCheckData) {
        const std::string dir = options.sCheckDataDir.empty() ? Resources::AssetFolder() + "/data"
                                                              : options.sCheckDataDir;
        const int problems = DataChecker::CheckDataFolder(dir, std::cout);
        std::cout << (problems == 0 ? "Data files are sound: " : "Data files have problems: ")
                  << dir << "\n";
        return problems == 0 ? 0 : 1;
    }
    RunRecord replayed;
    if (!options.sReplay.empty()) {
        std::string error;
        if (!replayed.Load(options.sReplay, error)) {
            std::fprintf(stderr, "crownkeep: cannot replay %s: %s\n", options.sReplay.c_str(),
                         error.c_str());
            return 2;
        }
        if (replayed.bCutShort)
            std::fprintf(stderr,
                         "crownkeep: %s was cut short (its run did not end); replaying its %ld "
                         "frames\n",
                         options.sReplay.c_str(), replayed.FrameCount());
        options.platform.seed = replayed.seed;
        if (!replayed.frames.empty()) {
            options.platform.iWindowWidth = replayed.frames.front().screenWidth;
            options.platform.iWindowHeight = replayed.frames.front().screenHeight;
        }
    }
    // Autoplay and replays keep their profile apart from the player's; a replay must start
    // from the recorded one.
    std::unique_ptr<ScratchFolder> scratch;
    if (!options.sReplay.empty() || (options.bAutoplay && options.platform.sProfileDir.empty())) {
        scratch = std::make_unique<ScratchFolder>();
        if (scratch->path().empty()) {
            std::fputs("crownkeep: no scratch folder for the profile (see the log above)\n",
                       stderr);
            return 1;
        }
        options.platform.sProfileDir = scratch->path();
    }

    auto engine = Platform::CreateEngine(options.platform);
    RenderSystem* render = engine->GetSystem<RenderSystem>();
    if (!options.platform.bHeadless && !render->hasWindow()) {
        std::fputs("crownkeep: no window could be opened (see the log above)\n", stderr);
        return 1;
    }
    if (!replayed.dataChecksum.empty() && replayed.dataChecksum != RunFingerprint::DataFiles()) {
        std::fprintf(stderr,
                     "crownkeep: %s: line %d: was recorded with other data files (checksum %s, "
                     "now %s); its replay would not repeat it\n",
                     options.sReplay.c_str(), replayed.dataLine, replayed.dataChecksum.c_str(),
                     RunFingerprint::DataFiles().c_str());
        return kDiverged;
    }
    // The tools come after the platform's services: the window's input is in when they look.
    InputReplayer* replay =
        options.sReplay.empty()
            ? nullptr
            : engine->AddSystem(std::make_unique<InputReplayer>(std::move(replayed)));
#if CROWNKEEP_AUTOPLAY
    if (options.bAutoplay)
        engine->AddSystem(
            std::make_unique<AutoPlayer>(options.iMatches,
                                         options.bNewcomer ? AutoPlayer::Style::Newcomer
                                         : options.bNovice ? AutoPlayer::Style::Novice
                                                           : AutoPlayer::Style::Skilled,
                                         options.platform.seed, options.bBuyUpgrades));
#endif
    InputRecorder* recorder = options.sRecord.empty()
                                  ? nullptr
                                  : engine->AddSystem(std::make_unique<InputRecorder>(
                                        options.platform.seed, options.sRecord));
    if (recorder && !recorder->opened())
        return 1;
    MatchObserver* observer =
        options.sReport.empty()
            ? nullptr
            : engine->AddSystem(std::make_unique<MatchObserver>(options.sReport));

    GameScenes::RegisterAll();
    engine->LoadSceneNow(GameScenes::kTitleScene);
#ifdef __EMSCRIPTEN__
    // In a page the browser's frame callback runs the game; this returns at once, and what
    // the run holds stays with the game until its end.
    std::shared_ptr<ScratchFolder> kept = std::move(scratch);
    BrowserLoop::Start(std::move(engine), options.platform.bHeadless,
                       options.platform.bHeadless ? HeadlessSeconds(options) : options.fSeconds,
                       [recorder, observer, kept] {
                           bool bOk = !recorder || recorder->Finish();
                           return (!observer || observer->WriteReport()) && bOk;
                       });
    return 0;
#endif
    bool bOk = options.platform.bHeadless ? RunHeadless(*engine, options, replay)
                                          : RunWindow(*engine, options, replay);
    if (recorder)
        bOk = recorder->Finish() && bOk;
    if (observer)
        bOk = observer->WriteReport() && bOk;
    const bool bDiverged = replay && replay->diverged();
    // The last try for profile writes that wait, while the log still takes its line.
    engine.reset();
    KeyValueStore::Close();
    if (bDiverged)
        return kDiverged;
    return bOk ? 0 : 1;
}
}  // namespace

#ifdef __ANDROID__
// A phone's activity starts the game through this C name in libmain.so.
#define main SDL_main
extern "C" int SDL_main(int argc, char** argv);
#endif

int main(int argc, char** argv) {
    // A copy of the program asked which graphics driver a window would get.
    if (argc == 2 && std::strcmp(argv[1], GraphicsProbe::kArgument) == 0)
        return GraphicsProbe::Report();
    AppOptions options;
    options.platform.bHeadless = false;
    std::string error;
    if (!CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), options, error) ||
        !CommandLine::CheckOutputs(options, error)) {
        // The reason and the usage line; --help gives the whole list.
        std::fprintf(stderr, "crownkeep: %s\nUsage: crownkeep [options] (--help lists them)\n",
                     error.c_str());
        return 2;
    }
    if (options.bHelp) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (!options.sLog.empty() && !Log::OpenFile(options.sLog)) {
        std::fprintf(stderr, "crownkeep: cannot write the log %s\n", options.sLog.c_str());
        return 1;
    }
    // Whatever escapes the game is reported in one line, never as an abort.
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crownkeep: stopped: %s\n", e.what());
    } catch (...) {
        std::fputs("crownkeep: stopped by an unknown fault\n", stderr);
    }
    return 1;
}
