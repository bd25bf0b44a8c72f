#pragma once
// An X display of its own (Xvfb on a free display number), for a program the benchmark runs
// beside its own window: windows on one display take each other's focus, and a game that
// loses focus pauses.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

class PrivateDisplay {
public:
    PrivateDisplay(int iWidth, int iHeight) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::vector<std::string> args = {
            "Xvfb",
            "-displayfd",
            std::to_string(fds[1]),
            "-screen",
            "0",
            std::to_string(iWidth) + "x" + std::to_string(iHeight) + "x24",
            "-nolisten",
            "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // Xvfb writes the display's number once it takes connections.
        char c = 0;
        std::string number;
        while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            m_sName = ":" + number;
    }
    ~PrivateDisplay() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", or empty when Xvfb did not start.
    const std::string& name() const { return m_sName; }

private:
    pid_t m_pid = -1;
    std::string m_sName;
};
