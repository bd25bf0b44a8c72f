#pragma once
// Runs a built program (crownkeep unless told, found next to the benchmark program) as a child
// process, with its standard error read as it comes and its resource use taken when it ends.
// It draws in the display the benchmark has (a real window), unless told otherwise; its
// sound goes to SDL's dummy driver.
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    struct Result {
        bool bStarted = false;
        int status = -1;
        double wallMs = 0;
        rusage usage{};
        bool Succeeded() const { return bStarted && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
        double CpuSeconds() const {
            auto s = [](const timeval& t) {
                return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
            };
            return s(usage.ru_utime) + s(usage.ru_stime);
        }
        // The peak of its resident memory, sampled while it ran: the kernel's own count
        // (ru_maxrss) starts with this process's size, whose memory the child shared until
        // it started its program.
        long peakKb = 0;
        double PeakMegabytes() const { return static_cast<double>(peakKb) / 1024.0; }
    };

    static std::filesystem::path Beside(const std::string& sName) {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path() / sName;
    }

    struct Options {
        std::filesystem::path program = Beside("crownkeep");
        // NAME=VALUE settings for the child, in place of the same names in the environment.
        std::vector<std::string> env;
    };

    // Everything written to standard error so far, and the milliseconds since the start.
    using ErrorWatch = std::function<void(const std::string&, double)>;

    // Runs crownkeep with the arguments; onError is called each time more standard error
    // arrives.
    static Result Run(std::vector<std::string> args, const ErrorWatch& onError = {}) {
        return Run(std::move(args), onError, Options());
    }
    static Result Run(std::vector<std::string> args, const ErrorWatch& onError,
                      const Options& options) {
        const std::string program = options.program.string();
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = options.env;
        env.emplace_back("SDL_AUDIODRIVER=dummy");
        auto set = [&](const std::string& var) {
            for (const std::string& e : env)
                if (var.compare(0, var.find('=') + 1, e, 0, e.find('=') + 1) == 0)
                    return true;
            return false;
        };
        for (char** e = environ; *e; ++e)
            if (!set(*e))
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        Result r;
        // Its standard output is read and thrown away, as its standard error is read.
        int err[2], out[2];
        if (pipe(err) != 0)
            return r;
        if (pipe(out) != 0) {
            close(err[0]);
            close(err[1]);
            return r;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // Nothing else open here reaches it: a pipe another thread holds open at the time (a
        // library's helper it reads from until the helper ends) would stay open in the child
        // as long as the child runs.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        r.bStarted =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(err[1]);
        close(out[1]);
        std::string seen;
        char buf[4096];
        for (bool bErrOpen = true, bOutOpen = true; r.bStarted && (bErrOpen || bOutOpen);) {
            r.peakKb = std::max(r.peakKb, HighWaterKb(pid));
            pollfd p[2] = {{bErrOpen ? err[0] : -1, POLLIN, 0},
                           {bOutOpen ? out[0] : -1, POLLIN, 0}};
            if (poll(p, 2, kSampleMs) < 0)
                break;
            if (p[1].revents) {
                if (read(out[0], buf, sizeof buf) <= 0)
                    bOutOpen = false;
            }
            if (p[0].revents) {
                const ssize_t n = read(err[0], buf, sizeof buf);
                if (n <= 0) {
                    bErrOpen = false;
                    continue;
                }
                seen.append(buf, static_cast<size_t>(n));
                if (onError)
                    onError(seen, MillisecondsSince(start));
            }
        }
        close(out[0]);
        close(err[0]);
        if (r.bStarted)
            wait4(pid, &r.status, 0, &r.usage);
        r.wallMs = MillisecondsSince(start);
        return r;
    }

    static constexpr int kSampleMs = 20;

    // The high-water mark of the process's resident memory (0 once it has ended).
    static long HighWaterKb(pid_t pid) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0)
                return std::atol(line.c_str() + 6);
        return 0;
    }

    static double MillisecondsSince(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
};
