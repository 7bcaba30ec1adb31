#pragma once
#include <filesystem>

namespace kestrova {

// A new, private folder in the system's temporary folder, removed with everything in it. It names
// the process that made it, so that a later program can sweep it should both this program and the
// watchdog that removes it have been killed.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Removes the folders in `base` that an earlier TemporaryFolder of this user left behind, once the
// process that made each is gone. Folders of other users, and those that name no process, stay.
void SweepStaleTemporaryFolders(const std::filesystem::path& base);

} // namespace kestrova
