#include "platform/services/ProfileFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

std::string ProfileFolder::Default() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
#ifdef __EMSCRIPTEN__
    // The page mounts its lasting storage on the preference folder before the game starts;
    // without it (a private window may refuse) there is no folder that keeps anything.
    if (!EM_ASM_INT({ return Module.profileLasting ? 1 : 0; }))
        return {};
#endif
    char* pref = SDL_GetPrefPath("", "crownkeep");
    std::string dir = pref ? pref : "";
    SDL_free(pref);
    return dir;
#else
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "crownkeep").string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return (fs::path(home) / ".local" / "share" / "crownkeep").string();
    return {};
#endif
}

const char* ProfileFolder::MissingReason() {
#if defined(__EMSCRIPTEN__)
    return "the browser keeps no lasting storage for this page";
#elif defined(__ANDROID__)
    return "the system gives the game no folder of its own";
#else
    return "$XDG_DATA_HOME and $HOME are unset";
#endif
}

bool ProfileFolder::InTurn() {
#ifdef __EMSCRIPTEN__
    // Without lasting storage the folder is the tab's alone.
    return EM_ASM_INT({ return !Module.profileLasting || Module.profileTurn ? 1 : 0; }) != 0;
#else
    return true;
#endif
}

void ProfileFolder::AskTurn() {
#ifdef __EMSCRIPTEN__
    EM_ASM(Module.askProfileTurn());
#endif
}
