/*
 * Shows what a real browser sets off or leaves behind: launchers it ran, processes still alive and
 * sockets that listen. RecordingLaunchers puts its own scripts first on this process's PATH, so it
 * must exist before the browser starts and inherits that PATH. The other checks take a process
 * group and scan the process table, and the socket check joins the kernel's socket tables to each
 * process's open descriptors by inode.
 */
#include "RealBrowserSupport.h"

#include "platform/process/ProcessTable.h"
#include "platform/process/Wait.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kestrova::test {

using namespace std::chrono_literals;

RecordingLaunchers::RecordingLaunchers()
    : m_folder(std::filesystem::temp_directory_path() / ("kestrova-launchers-" + std::to_string(::getpid())))
{
    // The process id in the folder's name keeps test programs that run side by side apart.
    std::filesystem::create_directories(m_folder);
    for (const char* launcher : {"xdg-open", "xdg-email", "gio"}) {
        // Each launch appends a line with the script's path and its arguments. The temporary
        // stream closes with this statement, so the script is complete before it becomes
        // executable.
        std::ofstream(m_folder / launcher) << "#!/bin/sh\necho \"$0 $*\" >> '" << (m_folder / "launched").string()
                                           << "'\n";
        std::filesystem::permissions(m_folder / launcher, std::filesystem::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    m_oldPath = path ? path : "";
    ::setenv("PATH", (m_folder.string() + ":" + m_oldPath).c_str(), 1);
}

RecordingLaunchers::~RecordingLaunchers()
{
    ::setenv("PATH", m_oldPath.c_str(), 1);
    // A destructor must not throw, so a folder that cannot be removed is left.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string RecordingLaunchers::launched() const
{
    // With no launch there is no file, and the result is empty.
    std::ifstream file(m_folder / "launched");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Leftovers(pid_t group, const std::filesystem::path& folder)
{
    std::vector<std::string> left;
    for (const auto& process : ReadProcessTable()) {
        if (process.ended())
            continue;
        bool namesFolder = false;
        // The arguments also find a process that has moved to another group. An empty folder is
        // skipped, as an empty string is found in every argument.
        if (!folder.empty())
            for (const auto& argument : ProcessArguments(process.pid))
                namesFolder = namesFolder || argument.find(folder.string()) != std::string::npos;
        if (process.group == group || namesFolder)
            left.push_back(std::to_string(process.pid) + " (" + process.name + ")");
    }
    return left;
}

bool NothingLeft(pid_t group, const std::filesystem::path& folder)
{
    // Processes take a moment to end, so the scan is repeated before it counts as a failure.
    return WaitUntil(10s, 100ms, [&] { return Leftovers(group, folder).empty(); });
}

namespace {

// The socket inodes that listen, with what each listens on, from the kernel's tables.
std::map<std::string, std::string> ListeningInodes()
{
    // The keys are spelled like the link targets in /proc/<pid>/fd, such as "socket:[12345]", so
    // ListeningSockets can look them up directly.
    std::map<std::string, std::string> listening;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            // 0A is the kernel's listening state. The local address stays in hex: port 8080 reads
            // as 1F90.
            if (state == "0A")
                listening["socket:[" + inode + "]"] = std::string("tcp ") + local;
        }
    }
    std::ifstream in("/proc/net/unix");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, references, protocol, flags, type, state, inode, path;
        fields >> slot >> references >> protocol >> flags >> type >> state >> inode >> path;
        if (flags == "00010000") // accepts connections
            listening["socket:[" + inode + "]"] = "unix " + path;
    }
    return listening;
}

} // namespace

// Binding to port 0 makes the kernel choose. The socket is closed again before the return, so
// nothing reserves the port for the caller.
int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::vector<std::string> ListeningSockets(pid_t group)
{
    const auto listening = ListeningInodes();
    std::vector<std::string> found;
    for (const auto& process : ReadProcessTable()) {
        if (process.group != group || process.ended())
            continue;
        std::error_code ec;
        // A process or descriptor may vanish during the scan: the error codes turn that into an
        // empty loop or an empty target, which matches no key.
        for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(process.pid) + "/fd", ec)) {
            std::error_code gone;
            const auto target = std::filesystem::read_symlink(fd.path(), gone).string();
            if (const auto it = listening.find(target); it != listening.end())
                found.push_back(process.name + ": " + it->second);
        }
    }
    return found;
}

} // namespace kestrova::test
