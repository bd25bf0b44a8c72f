#pragma once
#include <optional>
#include <string>

// Which OpenGL driver would draw in a window, asked of a copy of the program in a process of
// its own. A driver that draws on the processor (Mesa's software ones) is turned down for the
// software renderer, and once loaded it stays mapped with the compiler it carries, tens of
// megabytes for nothing: in a child it goes with the child. Meanwhile the caller goes on
// opening its window.
class GraphicsProbe {
public:
    // The program's only argument when it runs as the probe (main hands over to Report).
    static constexpr const char* kArgument = "--graphics-probe";
    // How long the answer is waited for; a probe slower than this is ended.
    static constexpr double kTimeoutSeconds = 3.0;
    // Whether the probe runs here (a desktop Linux, where the software drivers are common);
    // elsewhere the renderer is tried in the program itself.
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    static constexpr bool kAvailable = true;
#else
    static constexpr bool kAvailable = false;
#endif

    GraphicsProbe() = default;
    ~GraphicsProbe();
    GraphicsProbe(const GraphicsProbe&) = delete;
    GraphicsProbe& operator=(const GraphicsProbe&) = delete;

    // Starts the program (this one by default) as the probe and returns at once; false when
    // it cannot be started.
    bool Start(const std::string& sProgram = "/proc/self/exe");
    // Waits for the probe. True when it could make an accelerated renderer, with the OpenGL
    // driver's name in sDriver (empty when the renderer is not an OpenGL one); false when it
    // could not, failed or took too long.
    bool Finish(std::string& sDriver, double fTimeoutSeconds = kTimeoutSeconds);

    // On an X display: whether it offers a graphics card's direct rendering to its clients;
    // without it OpenGL can only draw on the processor (a virtual or remote display). Empty
    // under other video drivers, or when the display cannot be asked.
    static std::optional<bool> DisplayRendersDirect();

    // In the probe: opens a hidden window with an accelerated renderer and prints what draws
    // for it; the exit status.
    static int Report();
    // What draws for the current OpenGL context ("llvmpipe (LLVM 15.0.6, 256 bits)"), empty
    // when the renderer is not an OpenGL one.
    static std::string CurrentDriver();
    // Whether an OpenGL driver of that name draws on the processor (Mesa's software ones).
    static bool DrawsOnTheProcessor(const std::string& sGraphicsDriver);

private:
    // Unused where no probe can be started (the browser, a phone).
    [[maybe_unused]] int m_pid = -1;
    [[maybe_unused]] int m_fd = -1;  // the read end of the probe's output
};
