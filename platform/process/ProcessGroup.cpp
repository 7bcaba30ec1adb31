#include "ProcessGroup.h"

#include "ChildProcess.h"
#include "ProcessTable.h"
#include "Wait.h"
#include "platform/Failure.h"

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestrova {

namespace {

std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& extra,
                                     const std::vector<std::string>& unset)
{
    std::map<std::string, std::string> vars;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& name : unset)
        vars.erase(name);
    for (const auto& [name, value] : extra)
        vars[name] = value;
    std::vector<std::string> out;
    for (const auto& [name, value] : vars)
        out.push_back(name + "=" + value);
    return out;
}

// Blocks the signals that end the program for the scope, so that none comes between the fork and
// the watch over the group: the child and the watchdog start with them blocked.
class SignalBlock {
public:
    SignalBlock()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
            sigaddset(&set, s);
        ::pthread_sigmask(SIG_BLOCK, &set, &m_old);
    }
    ~SignalBlock() { ::pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }
    const sigset_t& old() const { return m_old; }

private:
    sigset_t m_old;
};

// Whether a member of the group other than `except` still runs. A member that has ended but
// waits to be reaped by its new parent (the system's init, once the leader is gone) does not
// count: it holds nothing.
bool GroupHasLiveMembers(pid_t group, pid_t except = -1)
{
    if (::kill(-group, 0) < 0 && errno == ESRCH)
        return false;
    for (const auto& process : ReadProcessTable())
        if (process.group == group && !process.ended() && process.pid != except)
            return true;
    return false;
}

} // namespace

ProcessGroup::ProcessGroup(const Options& options)
{
    auto argvStrings = options.argv;
    auto envStrings = Environment(options.environment, options.unset);
    const auto argv = Pointers(argvStrings);
    const auto envp = Pointers(envStrings);

    // Each descriptor handed on is first copied above every number it is handed on as, so that
    // placing one cannot overwrite another still to be placed.
    int highest = 2;
    for (const auto& [ours, theirs] : options.descriptors)
        highest = std::max(highest, theirs);
    std::vector<Fd> handedOn;
    std::vector<std::pair<int, int>> placements;
    for (const auto& [ours, theirs] : options.descriptors) {
        handedOn.emplace_back(::fcntl(ours, F_DUPFD_CLOEXEC, highest + 1));
        if (handedOn.back().get() < 0)
            throw Failure("Cannot prepare to start " + options.argv.at(0) + ": " + std::strerror(errno));
        placements.emplace_back(handedOn.back().get(), theirs);
    }

    Fd input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    Fd log(::open(options.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (input.get() < 0 || log.get() < 0)
        throw Failure("Cannot prepare to start " + options.argv.at(0) + ": " + std::strerror(errno));

    const pid_t parent = ::getpid();
    SignalBlock block;
    const pid_t pid = ::fork();
    if (pid < 0)
        throw Failure("Cannot start " + options.argv[0] + ": " + std::strerror(errno));
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec: the program has other threads.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(input.get(), STDIN_FILENO);
        ::dup2(log.get(), STDOUT_FILENO);
        ::dup2(log.get(), STDERR_FILENO);
        for (const auto& [from, to] : placements)
            ::dup2(from, to); // the copy is without close-on-exec
        if (options.niceness != 0) {
            [[maybe_unused]] const int lowered = ::nice(options.niceness);
        }
        ::pthread_sigmask(SIG_SETMASK, &block.old(), nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // Both sides set the group, so it exists whichever of them runs first.
    ::setpgid(pid, pid);
    m_pid = pid;
    try {
        startWatchdog(options.leftovers);
    } catch (...) {
        terminate(std::chrono::milliseconds(0));
        throw;
    }
}

// Nothing in this program can act once it is killed outright (SIGKILL, the out-of-memory killer),
// so a small process of its own watches it: it holds the reading end of a pipe whose writing end
// only this program holds. Seeing the pipe close without a word, it ends the group and removes the
// leftovers; told "done", it ends quietly.
void ProcessGroup::startWatchdog(const std::string& leftovers)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw Failure(std::string("Cannot watch over the browser's processes: ") + std::strerror(errno));
    Fd readEnd(fds[0]);
    m_watchdogPipe = fds[1];
    std::string remover = "/bin/rm";
    std::string flags = "-rf";
    std::string endOfFlags = "--";
    std::string target = leftovers;
    char* removeArgv[] = {remover.data(), flags.data(), endOfFlags.data(), target.data(), nullptr};
    const pid_t group = m_pid;
    // The signals stay blocked in the watchdog: it ends only when its work is done, or by SIGKILL.
    SignalBlock block;
    const pid_t pid = ::fork();
    if (pid < 0)
        throw Failure(std::string("Cannot watch over the browser's processes: ") + std::strerror(errno));
    if (pid == 0) {
        // Only async-signal-safe calls from here on: the program has other threads.
        ::setpgid(0, 0);
        // Every other descriptor goes: above all the writing ends of this pipe and of any other.
        ::dup2(readEnd.get(), STDIN_FILENO);
        ::close_range(3, ~0U, 0);
        char word = 0;
        ssize_t n = 0;
        while ((n = ::read(STDIN_FILENO, &word, 1)) < 0 && errno == EINTR) {
        }
        if (n == 1)
            ::_exit(0);
        ::kill(-group, SIGTERM);
        timespec grace{1, 0};
        while (::nanosleep(&grace, &grace) < 0 && errno == EINTR) {
        }
        ::kill(-group, SIGKILL);
        if (target.empty())
            ::_exit(0);
        ::execve(removeArgv[0], removeArgv, environ);
        ::_exit(127);
    }
    m_watchdog = pid;
}

void ProcessGroup::stopWatchdog() noexcept
{
    if (m_watchdogPipe >= 0) {
        [[maybe_unused]] const auto written = ::write(m_watchdogPipe, "d", 1);
        ::close(m_watchdogPipe);
        m_watchdogPipe = -1;
    }
    if (m_watchdog > 0) {
        int status = 0;
        while (::waitpid(m_watchdog, &status, 0) < 0 && errno == EINTR) {
        }
        m_watchdog = -1;
    }
}

ProcessGroup::~ProcessGroup() { terminate(); }

bool ProcessGroup::running()
{
    if (m_pid <= 0 || m_reaped)
        return false;
    int status = 0;
    const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid || (r < 0 && errno == ECHILD))
        m_reaped = true;
    return !m_reaped;
}

bool ProcessGroup::othersRunning() const { return m_pid > 0 && GroupHasLiveMembers(m_pid, m_pid); }

void ProcessGroup::terminate(std::chrono::milliseconds grace) noexcept
{
    if (m_pid <= 0)
        return;
    ::kill(-m_pid, SIGTERM);
    // The group is gone once the leader is reaped and no member is left to signal.
    WaitUntil(grace, std::chrono::milliseconds(20), [this] {
        running();
        return m_reaped && !GroupHasLiveMembers(m_pid);
    });
    ::kill(-m_pid, SIGKILL);
    if (!m_reaped) {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    stopWatchdog();
    m_pid = -1;
    m_reaped = true;
}

} // namespace kestrova
