#include "platform/process/SessionBus.h"
#include "platform/process/TemporaryFolder.h"

#include "fakes/ScopedVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kestrova;

namespace {

using test::ScopedVariable;

// A socket bound at `path`, as a session's bus keeps one.
int BindSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    return fd;
}

} // namespace

TEST(SessionBus, OneIsStartedOnlyWhereNoneIsNamedAndTheSessionKeepsNone)
{
    TemporaryFolder withBus;
    TemporaryFolder withFile;
    TemporaryFolder empty;
    const int bus = BindSocket((withBus.path() / "bus").string());
    std::ofstream(withFile.path() / "bus") << "not a socket";
    struct Case {
        const char* named;
        std::string runtime;
        bool started;
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", "", false},
        {"disabled:", "", false},
        {nullptr, withBus.path().string(), false},
        {nullptr, withFile.path().string(), true},
        {nullptr, empty.path().string(), true},
        {nullptr, "", true},
        // D-Bus reads an empty address as none at all.
        {"", withBus.path().string(), false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        const ScopedVariable named("DBUS_SESSION_BUS_ADDRESS", c.named);
        const ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime.empty() ? nullptr : c.runtime.c_str());
        EXPECT_EQ(SessionBusWouldBeStarted(), c.started) << (c.named ? c.named : "unset") << " " << c.runtime;
    }
    ::close(bus);
}
