#pragma once
#include <filesystem>
#include <string>

namespace kestrova {

// The whole text of a file; empty when it cannot be opened or read. A read can fail after the open
// succeeded: a file under /proc fails with ESRCH once its process has ended in between.
std::string FileText(const std::filesystem::path& path);

} // namespace kestrova
