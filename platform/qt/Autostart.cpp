#include "Autostart.h"

#include "platform/Failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

namespace kestrova {
namespace {

namespace fs = std::filesystem;

constexpr char kEntryName[] = "kestrova.desktop";
constexpr char kNewEntryName[] = ".kestrova.desktop.new";
constexpr char kSwitch[] = "Start Kestrova with my session";

bool Absolute(const char* path) { return path && path[0] == '/'; }

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    int get() const { return m_fd; }
    // Closes it now, for the error that closing may report.
    int close() { return ::close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
};

[[noreturn]] void Fail(const fs::path& file, const std::string& why)
{
    throw Failure(std::string(kSwitch) + ": " + file.string() + ": " + why + ".");
}

[[noreturn]] void FailErrno(const fs::path& file, int error) { Fail(file, std::strerror(error)); }

// Makes each missing folder of `folder` as the person's alone, as a new home's .config would be.
void MakeFolders(const fs::path& folder)
{
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            FailErrno(made, errno);
    }
}

// The folder, opened for the calls that work inside it, once it is known to be the person's
// alone: another account's folder is never written in, nor one that others may write in, where
// they could swap the entry for their own.
Descriptor OpenOwnFolder(const fs::path& folder)
{
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        FailErrno(folder, errno);
    struct stat status {};
    if (::fstat(dir.get(), &status) != 0)
        FailErrno(folder, errno);
    if (status.st_uid != ::geteuid())
        Fail(folder, "the folder belongs to another account");
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        Fail(folder, "other accounts may write in the folder");
    return dir;
}

bool ValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t n = 1; n < length; ++n) {
            const auto next = static_cast<unsigned char>(text[i + n]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void WriteAll(int fd, std::string_view text, const fs::path& file)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            FailErrno(file, errno);
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

std::optional<fs::path> AutostartFolder(const char* configHome, const char* home)
{
    // A relative XDG_CONFIG_HOME is no folder at all, as the base directory rules have it.
    if (Absolute(configHome))
        return fs::path(configHome) / "autostart";
    if (Absolute(home) && home[1] != '\0')
        return fs::path(home) / ".config" / "autostart";
    return std::nullopt;
}

std::string AutostartCommand(const fs::path& program, const char* searchPath)
{
    std::string_view rest = searchPath ? searchPath : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const fs::path folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // A relative entry would be looked up from wherever the session happens to start.
        if (!folder.is_absolute())
            continue;
        const fs::path candidate = folder / "kestrova";
        if (::access(candidate.c_str(), X_OK) != 0)
            continue;
        // The first kestrova found is the one the session would run: it must be this one.
        std::error_code error;
        const bool same = fs::equivalent(candidate, program, error);
        return same ? "kestrova" : program.string();
    }
    return program.string();
}

std::string ExecArgument(const std::string& argument)
{
    if (!ValidUtf8(argument))
        throw Failure(std::string(kSwitch) + ": the program's path is not UTF-8 text, which a desktop entry holds.");
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    bool quote = argument.empty();
    for (const char c : argument) {
        if ((c >= 0 && c < 0x20) || c == 0x7F)
            throw Failure(std::string(kSwitch) + ": the program's path holds a control character, which an Exec "
                                                 "line cannot hold.");
        quote = quote || kReserved.find(c) != std::string_view::npos;
    }
    // First the Exec line's own rules (quotes, field codes), then the backslashes of a string value.
    std::string exec = quote ? "\"" : "";
    for (const char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            exec += '\\';
        exec += c;
        if (c == '%')
            exec += '%';
    }
    if (quote)
        exec += '"';
    std::string value;
    for (const char c : exec) {
        value += c;
        if (c == '\\')
            value += '\\';
    }
    return value;
}

std::string AutostartEntryText(const std::string& command, bool startRun)
{
    return std::string("# Written by Kestrova for \"") + kSwitch +
           "\", and removed when that switch is turned off.\n"
           "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kestrova\n"
           "Comment=Keep web browsing going with nobody at the keyboard\n"
           "Exec=" +
           ExecArgument(command) + (startRun ? " --start" : "") +
           "\n"
           "Icon=kestrova\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

fs::path AutostartEntryFile(const fs::path& folder) { return folder / kEntryName; }

void WriteAutostartEntry(const fs::path& folder, const std::string& command, bool startRun)
{
    const fs::path file = AutostartEntryFile(folder);
    const std::string text = AutostartEntryText(command, startRun);
    MakeFolders(folder);
    const Descriptor dir = OpenOwnFolder(folder);
    // A new file of its own, never one found there: a link left in its name is not followed.
    const auto create = [&] {
        return ::openat(dir.get(), kNewEntryName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    };
    int fd = create();
    if (fd < 0 && errno == EEXIST && ::unlinkat(dir.get(), kNewEntryName, 0) == 0)
        fd = create();
    Descriptor entry(fd);
    if (entry.get() < 0)
        FailErrno(folder / kNewEntryName, errno);
    try {
        WriteAll(entry.get(), text, file);
        if (::fsync(entry.get()) != 0 || entry.close() != 0)
            FailErrno(file, errno);
        // The rename puts the new file in the name's place, whatever was there, a link too.
        if (::renameat(dir.get(), kNewEntryName, dir.get(), kEntryName) != 0)
            FailErrno(file, errno);
    } catch (const Failure&) {
        ::unlinkat(dir.get(), kNewEntryName, 0);
        throw;
    }
}

void RemoveAutostartEntry(const fs::path& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 && errno == ENOENT)
        return;
    const Descriptor dir = OpenOwnFolder(folder);
    // Unlinking a link removes the link, never what it points to.
    if (::unlinkat(dir.get(), kEntryName, 0) != 0 && errno != ENOENT)
        FailErrno(AutostartEntryFile(folder), errno);
}

namespace {

fs::path PersonsFolder()
{
    const auto folder = AutostartFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!folder)
        throw Failure(std::string(kSwitch) +
                      ": neither HOME nor XDG_CONFIG_HOME names a folder to keep the autostart entry in.");
    return *folder;
}

} // namespace

void SetStartWithSession(bool on, bool startRun)
{
    const fs::path folder = PersonsFolder();
    if (!on) {
        RemoveAutostartEntry(folder);
        return;
    }
    std::error_code error;
    std::string program = fs::read_symlink("/proc/self/exe", error).string();
    if (error)
        throw Failure(std::string(kSwitch) + ": the program cannot find its own file (" + error.message() + ").");
    // The file of a program that was upgraded while it ran has gone from its name.
    constexpr std::string_view kDeleted = " (deleted)";
    if (program.ends_with(kDeleted))
        program.erase(program.size() - kDeleted.size());
    WriteAutostartEntry(folder, AutostartCommand(program, std::getenv("PATH")), startRun);
}

bool StartsWithSession()
{
    const auto folder = AutostartFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    std::error_code error;
    return folder && fs::is_regular_file(fs::symlink_status(AutostartEntryFile(*folder), error));
}

} // namespace kestrova
