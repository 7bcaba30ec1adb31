/*
 * Makes a uniquely named folder, marks it with its owner's pid and start time, and removes it on
 * destruction. The constructor first sweeps the same base folder, where Stale compares each owner
 * file with the process table to find folders left behind.
 */
#include "TemporaryFolder.h"

#include "ProcessTable.h"
#include "platform/Failure.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {

namespace {

constexpr std::string_view kPrefix = "kestrova-browser-";
constexpr const char* kOwnerFile = "owner";

std::filesystem::path TemporaryBase()
{
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : base;
}

// "<pid> <start time>" of this process.
std::string OwnerText()
{
    const pid_t self = ::getpid();
    return std::to_string(self) + " " + std::to_string(ProcessStartTime(self).value_or(0)) + "\n";
}

// A folder of this user's, not reached through a link, whose owner has ended.
bool Stale(const std::filesystem::path& folder)
{
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    std::ifstream file(folder / kOwnerFile);
    long long pid = 0;
    unsigned long long started = 0;
    // OwnerText writes 0 when the start time could not be read, so such a folder, like one without
    // a readable owner file, is never judged stale.
    if (!(file >> pid >> started) || pid <= 0 || started == 0)
        return false;
    const auto now = ProcessStartTime(static_cast<pid_t>(pid));
    // A living process with the same pid but another start time is a later one that got the number
    // again, so the owner is gone.
    return !now || *now != started;
}

} // namespace

TemporaryFolder::TemporaryFolder()
{
    const auto base = TemporaryBase();
    SweepStaleTemporaryFolders(base);
    std::string pattern = (base / (std::string(kPrefix) + "XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw Failure("Cannot make a temporary folder for the browser in " + base.string() + ": "
                      + std::strerror(errno));
    m_path = pattern;
    std::ofstream(m_path / kOwnerFile) << OwnerText();
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ec;
    // With the error code a failed removal is not thrown out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

void SweepStaleTemporaryFolders(const std::filesystem::path& base)
{
    // Without a process table to ask, no owner can be known to be gone.
    if (!ProcessStartTime(::getpid()))
        return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const auto name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0 || !Stale(entry.path()))
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

} // namespace kestrova
