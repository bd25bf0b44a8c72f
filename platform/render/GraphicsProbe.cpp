/*
 * Finds out what would draw OpenGL by running the program a second time and reading one line from
 * its output. Start spawns the child with its standard output on a pipe; the child is expected to
 * run Report, which prints the marker and the driver's name. Finish reads the pipe until that line
 * is whole or time runs out, then ends the child. The process id and the pipe's read end are held
 * between the two calls, and the destructor releases them if Finish never ran.
 */
#include "platform/render/GraphicsProbe.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define CROWNKEEP_PROBE_CHILD 1
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// The line the probe prints before the driver's name.
constexpr const char* kAnswer = "renderer:";
}  // namespace

GraphicsProbe::~GraphicsProbe() {
#ifdef CROWNKEEP_PROBE_CHILD
    // An answer no longer wanted (the window could not open) is not waited for.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        close(m_fd);
    }
#endif
}

bool GraphicsProbe::Start(const std::string& sProgram) {
#ifdef CROWNKEEP_PROBE_CHILD
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order added: the write end must become standard output
    // before both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char name[] = "crownkeep";
    std::string argument = kArgument;
    char* argv[] = {name, argument.data(), nullptr};
    pid_t pid = -1;
    const bool bStarted =
        posix_spawn(&pid, sProgram.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The child now holds the write end. Were this copy left open, a child that died without
    // answering would never show as end of file, and Finish would wait out its whole timeout.
    close(fds[1]);
    if (!bStarted) {
        close(fds[0]);
        return false;
    }
    m_pid = pid;
    m_fd = fds[0];
    return true;
#else
    (void)sProgram;
    return false;
#endif
}

bool GraphicsProbe::Finish(std::string& sDriver, double fTimeoutSeconds) {
    sDriver.clear();
#ifdef CROWNKEEP_PROBE_CHILD
    if (m_pid <= 0)
        return false;
    using Clock = std::chrono::steady_clock;
    // One fixed end for the whole wait, so output arriving in pieces doesn't extend it: with 3
    // seconds, a piece read after 1 leaves 2 for the rest.
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(fTimeoutSeconds));
    // The answer is a line; the probe is not waited for to tear its driver down.
    std::string out;
    bool bAnswered = false;
    for (bool bClosed = false; !bClosed && !bAnswered;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd p{m_fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, int(left)) <= 0)
            break;
        char buf[256];
        const ssize_t n = read(m_fd, buf, sizeof buf);
        bClosed = n <= 0;
        // Past 4096 bytes further output is still read but dropped, which bounds the memory a
        // noisy child can take.
        if (n > 0 && out.size() < 4096)
            out.append(buf, size_t(n));
        // The gathered text is searched afresh after each read, since a read may end in mid-line;
        // the newline must follow the marker, so lines printed before it don't count as the
        // answer.
        const size_t at = out.find(kAnswer);
        bAnswered = at != std::string::npos && out.find('\n', at) != std::string::npos;
    }
    close(m_fd);
    m_fd = -1;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    // Cleared once the child is reaped, so the destructor can't signal a process that has since
    // been given the same id, and another Finish returns false.
    m_pid = -1;
    if (!bAnswered)
        return false;
    const size_t from = out.find(kAnswer) + std::char_traits<char>::length(kAnswer);
    // For "renderer:llvmpipe\n" the name starts at 9 and the newline is at 17, giving 8
    // characters; "renderer:\n" gives an empty name and still succeeds.
    sDriver = out.substr(from, out.find('\n', from) - from);
    return true;
#else
    (void)fTimeoutSeconds;
    return false;
#endif
}

std::optional<bool> GraphicsProbe::DisplayRendersDirect() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return std::nullopt;
    // The X library SDL already loaded, asked on a connection of its own.
    void* x11 = SDL_LoadObject("libX11.so.6");
    using Open = void* (*)(const char*);
    using Query = int (*)(void*, const char*, int*, int*, int*);
    using Close = int (*)(void*);
    auto open = x11 ? reinterpret_cast<Open>(SDL_LoadFunction(x11, "XOpenDisplay")) : nullptr;
    auto query = x11 ? reinterpret_cast<Query>(SDL_LoadFunction(x11, "XQueryExtension")) : nullptr;
    auto close = x11 ? reinterpret_cast<Close>(SDL_LoadFunction(x11, "XCloseDisplay")) : nullptr;
    void* display = open && query && close ? open(nullptr) : nullptr;
    // Stays empty unless a display opens; the caller's comparison with false then doesn't match,
    // and it goes on to start the probe.
    std::optional<bool> direct;
    if (display) {
        // The two open ones, and a proprietary driver's own (it offers neither).
        direct = false;
        // One extension present is enough for true.
        for (const char* s : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode = 0, event = 0, error = 0;
            if (query(display, s, &opcode, &event, &error))
                direct = true;
        }
        close(display);
    }
    if (x11)
        SDL_UnloadObject(x11);
    return direct;
}

int GraphicsProbe::Report() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("Crown Keep", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    const bool bMade = renderer != nullptr;
    if (bMade) {
        std::printf("%s%s\n", kAnswer, CurrentDriver().c_str());
        // Output to a pipe is buffered in blocks, so without the flush the line would sit here
        // while the renderer is torn down.
        std::fflush(stdout);
        SDL_DestroyRenderer(renderer);
    }
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return bMade ? 0 : 1;
}

std::string GraphicsProbe::CurrentDriver() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kRendererName = 0x1F01;  // GL_RENDERER
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // The name can only be asked of a current context, so Report calls this before destroying its
    // renderer.
    const unsigned char* name = get && SDL_GL_GetCurrentContext() ? get(kRendererName) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool GraphicsProbe::DrawsOnTheProcessor(const std::string& sGraphicsDriver) {
    // Matches part of the name, so "llvmpipe (LLVM 15.0.6, 256 bits)" counts; an empty name
    // matches nothing and gives false.
    for (const char* s : {"llvmpipe", "softpipe", "swrast"})
        if (sGraphicsDriver.find(s) != std::string::npos)
            return true;
    return false;
}
