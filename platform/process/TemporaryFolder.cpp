#include "TemporaryFolder.h"

#include "platform/Failure.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <stdlib.h>

namespace kestrova {

TemporaryFolder::TemporaryFolder()
{
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "kestrova-browser-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw Failure("Cannot make a temporary folder for the browser in " + base.string() + ": "
                      + std::strerror(errno));
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

} // namespace kestrova
