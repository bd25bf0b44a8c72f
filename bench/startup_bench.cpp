// Time from process start to the first drawn frame: the built crownkeep is launched in a
// window of SDL's offscreen driver, asked for a screenshot of its first frame and no more
// (`--screenshot FILE --seconds 0`). The frame counts as drawn when the program logs the
// screenshot, read from its standard error as it comes; the time to its exit is shown too.
// The goal is under 400 ms.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

struct Launch {
    double firstFrameMs = -1;  // -1: the screenshot line never came
    double exitMs = 0;
    int status = -1;
};

std::filesystem::path Program() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "crownkeep";
}

Launch LaunchOnce(const std::filesystem::path& scratch) {
    const std::string program = Program().string();
    const std::string shot = (scratch / "first.png").string();
    const std::string profile = (scratch / "profile").string();
    std::vector<std::string> args = {program, "--screenshot",  shot,   "--seconds",
                                     "0",     "--profile-dir", profile};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0 &&
            std::string(*e).rfind("SDL_AUDIODRIVER=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int err[2];
    Launch l;
    if (pipe(err) != 0)
        return l;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 1, 0);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    if (spawned != 0) {
        close(err[0]);
        return l;
    }
    const auto ms = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::string seen;
    char buf[4096];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, static_cast<size_t>(n));
        if (l.firstFrameMs < 0 && seen.find("Screenshot written") != std::string::npos)
            l.firstFrameMs = ms();
    }
    close(err[0]);
    waitpid(pid, &l.status, 0);
    l.exitMs = ms();
    return l;
}

std::vector<double> g_firstFrame, g_exit;

void BM_StartToFirstFrame(benchmark::State& state) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("crownkeep_startup_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    // Once to fill the disk cache and create the profile, as on a player's second start.
    LaunchOnce(scratch);
    for (auto _ : state) {
        const Launch l = LaunchOnce(scratch);
        if (l.firstFrameMs < 0 || !WIFEXITED(l.status) || WEXITSTATUS(l.status) != 0) {
            state.SkipWithError("crownkeep drew no first frame (is it built next to this?)");
            break;
        }
        state.SetIterationTime(l.firstFrameMs / 1000.0);
        g_firstFrame.push_back(l.firstFrameMs);
        g_exit.push_back(l.exitMs);
    }
    std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!g_firstFrame.empty())
        std::printf(
            "start to first drawn frame over %zu runs: median %.0f ms, best %.0f, worst %.0f "
            "(goal under 400); to exit: median %.0f ms\n",
            g_firstFrame.size(), Median(g_firstFrame),
            *std::min_element(g_firstFrame.begin(), g_firstFrame.end()),
            *std::max_element(g_firstFrame.begin(), g_firstFrame.end()), Median(g_exit));
    benchmark::Shutdown();
    return 0;
}
