#include "FileText.h"

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace kestrova {

// Plain reads, not a stream: std::filebuf throws from its buffer on a read error, past any stream's
// exception mask.
std::string FileText(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string text;
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            if (count < 0)
                text.clear();
            break;
        }
    }
    ::close(fd);
    return text;
}

} // namespace kestrova
