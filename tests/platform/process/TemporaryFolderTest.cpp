// The browser's temporary folder: a folder left behind by a program that is gone is swept when the
// next one is made; a living program's folder, a folder that names no program and a link stay.
#include "platform/process/ProcessTable.h"
#include "platform/process/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

using namespace kestrova;
namespace fs = std::filesystem;

namespace {

// A pid that named a process which has ended and been reaped.
pid_t EndedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

class TemporaryFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kestrova-sweep-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_base = pattern;
        const char* old = std::getenv("TMPDIR");
        m_oldTmp = old ? old : "";
        ::setenv("TMPDIR", m_base.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_oldTmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_oldTmp.c_str(), 1);
        fs::remove_all(m_base);
    }
    fs::path leftFolder(const std::string& name, const std::string& owner)
    {
        const auto folder = m_base / ("kestrova-browser-" + name);
        fs::create_directories(folder / "profile");
        if (!owner.empty())
            std::ofstream(folder / "owner") << owner;
        return folder;
    }

    fs::path m_base;
    std::string m_oldTmp;
};

} // namespace

TEST_F(TemporaryFolderTest, AFolderWhoseProgramIsGoneIsSweptAndOthersStay)
{
    const pid_t self = ::getpid();
    const auto started = std::to_string(ProcessStartTime(self).value());
    const auto gone = leftFolder("gone", std::to_string(EndedPid()) + " 12345\n");
    // The same pid, started at another time: a later process that took up the pid.
    const auto reused = leftFolder("reused", std::to_string(self) + " 1\n");
    const auto living = leftFolder("living", std::to_string(self) + " " + started + "\n");
    const auto unnamed = leftFolder("unnamed", "");
    fs::create_directory_symlink(gone, m_base / "kestrova-browser-link");

    {
        TemporaryFolder folder;
        EXPECT_EQ(folder.path().parent_path(), m_base);
        EXPECT_FALSE(fs::exists(gone));
        EXPECT_FALSE(fs::exists(reused));
        EXPECT_TRUE(fs::exists(living / "profile"));
        EXPECT_TRUE(fs::exists(unnamed / "profile"));
        // A link is not followed, and never removed.
        EXPECT_TRUE(fs::is_symlink(m_base / "kestrova-browser-link"));

        // The new folder names this program, so that it is no one else's to sweep.
        SweepStaleTemporaryFolders(m_base);
        EXPECT_TRUE(fs::exists(folder.path()));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(m_base), fs::directory_iterator()), 3);
}
