// crownkeep: the game's entry point. Parses the command line, then runs the loop in a
// window or headless.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Platform.h"
#include "platform/core/Debug.h"

namespace {
struct AppOptions {
    PlatformOptions platform;
    float fSeconds = -1;  // headless: simulated seconds to run
    bool bHelp = false;
};

void PrintUsage() {
    std::puts(
        "Usage: crownkeep [options]\n"
        "  --headless           run without a window or audio device\n"
        "  --seed N             seed of the game's random numbers (default 1)\n"
        "  --seconds S          stop after S seconds (headless: simulated at 1/60 s frames)\n"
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
        } else if (a == "--help" || a == "-h") {
            o.bHelp = true;
        } else {
            std::fprintf(stderr, "Unknown option: %s\n", a.c_str());
            return false;
        }
    }
    return true;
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
    auto engine = Platform::CreateEngine(options.platform);
    const float frame = 1.f / 60.f;
    const float seconds = options.fSeconds >= 0 ? options.fSeconds : 5.f;
    const long frames = static_cast<long>(seconds / frame + 0.5f);
    for (long i = 0; i < frames && !engine->quitRequested; ++i)
        engine->Tick(frame);
    return 0;
}
