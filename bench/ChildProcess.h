#pragma once
// Runs the built crownkeep (found next to the benchmark program) as a child process, with
// its standard error read as it comes and its resource use taken when it ends.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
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
        double PeakMegabytes() const { return static_cast<double>(usage.ru_maxrss) / 1024.0; }
    };

    static std::filesystem::path Program() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "crownkeep";
    }

    // Everything written to standard error so far, and the milliseconds since the start.
    using ErrorWatch = std::function<void(const std::string&, double)>;

    // Runs crownkeep with the arguments and SDL's offscreen video and dummy audio drivers;
    // onError is called each time more standard error arrives.
    static Result Run(std::vector<std::string> args, const ErrorWatch& onError = {}) {
        const std::string program = Program().string();
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
        for (char** e = environ; *e; ++e) {
            const std::string var(*e);
            if (var.rfind("SDL_VIDEODRIVER=", 0) != 0 && var.rfind("SDL_AUDIODRIVER=", 0) != 0)
                env.push_back(var);
        }
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        Result r;
        int err[2];
        if (pipe(err) != 0)
            return r;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        r.bStarted =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(err[1]);
        std::string seen;
        char buf[4096];
        for (ssize_t n; r.bStarted && (n = read(err[0], buf, sizeof buf)) > 0;) {
            seen.append(buf, static_cast<size_t>(n));
            if (onError)
                onError(seen, MillisecondsSince(start));
        }
        close(err[0]);
        if (r.bStarted)
            wait4(pid, &r.status, 0, &r.usage);
        r.wallMs = MillisecondsSince(start);
        return r;
    }

    static double MillisecondsSince(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
};
