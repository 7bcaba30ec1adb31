/*
 * Runs a command found through PATH, gathers what it prints through a pipe until end of file or
 * the time limit, then reaps it. Output counts only if the pipe ended in time and the command
 * exited with 0.
 */
#include "CommandOutput.h"

#include "ChildProcess.h"
#include "Wait.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestrova {

std::string CommandOutput(const std::vector<std::string>& command, std::chrono::milliseconds limit)
{
    auto argvStrings = command;
    const auto argv = Pointers(argvStrings);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    Fd readEnd(fds[0]);
    Fd writeEnd(fds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // A group of its own, numbered as the child's pid, lets the kill below reach its helpers too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While this copy stayed open, the read end would never see end of file.
    writeEnd.reset();
    if (spawned != 0)
        return {};

    std::string out;
    bool finished = false;
    WaitUntil(limit, std::chrono::milliseconds(0), [&] {
        pollfd p{readEnd.get(), POLLIN, 0};
        // Waiting at most 20 ms a round keeps a silent command from blocking the read past the
        // limit.
        if (::poll(&p, 1, 20) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
        // Output past the cap is read but dropped, so the command does not stall on a full pipe.
        // The size is tested before appending: 65535 bytes can still grow by 4096.
        if (n > 0 && out.size() < 65536)
            out.append(buffer, static_cast<std::size_t>(n));
        finished = n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
        return finished;
    });
    if (!finished)
        ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return out;
}

} // namespace kestrova
