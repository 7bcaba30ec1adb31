/*
 * Answers whether a window belongs to this process or a descendant by reading the process id on
 * the window, then climbing parent links. The process table is read only when that id is not this
 * process's own. Without a display, the answer is false for every window.
 */
#include "OurWindows.h"

#include "platform/process/ProcessTable.h"
#include "platform/x11/XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <optional>
#include <unistd.h>

namespace kestrova {
namespace {

std::optional<pid_t> WindowPid(Display* d, unsigned long window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(d, "_NET_WM_PID", False);
    if (XGetWindowProperty(d, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            != Success
        || data == nullptr)
        return std::nullopt;
    const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    if (type != XA_CARDINAL || format != 32 || count == 0)
        return std::nullopt;
    // Xlib stores a 32-bit item in a long, even where long has 64 bits.
    return static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(data));
}

} // namespace

bool DescendsFrom(pid_t pid, pid_t root, const std::function<pid_t(pid_t)>& parentOf)
{
    // The chain ends at pid 1 or 0; a bound guards against a table read while it changed.
    for (int step = 0; step < 4096 && pid > 1; ++step) {
        if (pid == root)
            return true;
        pid = parentOf(pid);
    }
    // The loop leaves pid 1 uncompared, so a root of 1 matches only here.
    return pid == root;
}

FullscreenWatch::OurWindow WindowsOfThisProcessTree()
{
    const char* name = DisplayName();
    // Shared, because std::function needs a copyable callable; copies use one connection, open
    // until the last is gone.
    auto display = std::make_shared<DisplayConnection>(name != nullptr ? OpenDisplay(name) : nullptr);
    return [display](unsigned long window) {
        if (!*display)
            return false;
        const auto pid = WindowPid(display->get(), window);
        if (!pid)
            return false;
        if (*pid == ::getpid())
            return true;
        std::map<pid_t, pid_t> parents;
        for (const ProcessInfo& process : ReadProcessTable())
            parents[process.pid] = process.parent;
        return DescendsFrom(*pid, ::getpid(), [&parents](pid_t child) {
            const auto found = parents.find(child);
            // A parent missing from the table gives 0, ending the climb with false.
            return found == parents.end() ? pid_t{0} : found->second;
        });
    };
}

} // namespace kestrova
