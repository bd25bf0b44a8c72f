/*
 * Forks a child that writes until it is killed, and collects the values it reports over a pipe.
 * The parent kills it, reaps it, then drains the pipe for the last value.
 */
#include "tests/support/KilledWriter.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

KilledWriter KilledWriter::Run(int reports, const std::function<int()>& writeOne) {
    KilledWriter result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (pid == 0) {
        close(fds[0]);
        for (;;) {
            const int value = writeOne();
            if (value < 0 || write(fds[1], &value, sizeof value) != sizeof value)
                _exit(1);
        }
    }
    // While the parent held a write end, the reads would never see end of file, and the final
    // drain would hang once the child was dead.
    close(fds[1]);
    int seen = 0;
    while (result.lastReported < reports && read(fds[0], &seen, sizeof seen) == sizeof seen)
        result.lastReported = seen;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Reports still in the pipe were sent after their writes were committed.
    while (read(fds[0], &seen, sizeof seen) == sizeof seen)
        result.lastReported = seen;
    close(fds[0]);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return result;
}
