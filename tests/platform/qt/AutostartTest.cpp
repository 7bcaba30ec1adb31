// The autostart entry: where it goes, what its Exec line says for a program wherever it lies, that
// desktop-file-validate takes it, and that writing it never follows a link or touches a folder of
// another account's.
#include "platform/qt/Autostart.h"

#include "platform/Failure.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace kestrova {
namespace {

namespace fs = std::filesystem;

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string name = (fs::temp_directory_path() / "kestrova-autostart-XXXXXX").string();
        if (!::mkdtemp(name.data()))
            throw std::runtime_error("no temporary folder");
        m_path = name;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

std::string Read(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ExecLine(const std::string& text)
{
    const auto start = text.find("\nExec=");
    return start == std::string::npos ? "" : text.substr(start + 6, text.find('\n', start + 1) - start - 6);
}

// desktop-file-validate's verdict on the file: empty when it finds nothing to say.
std::string Validate(const fs::path& file)
{
    const std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string said;
    std::array<char, 256> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe))
        said += buffer.data();
    const int status = pipe ? ::pclose(pipe) : -1;
    return status == 0 ? said : "status " + std::to_string(status) + ": " + said;
}

TEST(AutostartFolderTest, ComesFromXdgConfigHomeWhenAbsoluteElseFromHome)
{
    struct Case {
        const char* configHome;
        const char* home;
        std::optional<fs::path> folder;
    };
    const Case cases[] = {
        {"/cfg", "/home/ann", fs::path("/cfg/autostart")},
        {nullptr, "/home/ann", fs::path("/home/ann/.config/autostart")},
        {"", "/home/ann", fs::path("/home/ann/.config/autostart")},
        {"relative/cfg", "/home/ann", fs::path("/home/ann/.config/autostart")},
        {nullptr, "/", std::nullopt},
        {nullptr, "", std::nullopt},
        {"cfg", nullptr, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutostartFolder(c.configHome, c.home), c.folder)
            << (c.configHome ? c.configHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(AutostartCommandTest, NamesKestrovaOnlyWhenThePathsFirstKestrovaIsThisProgram)
{
    const TemporaryFolder folder;
    const fs::path program = folder.path() / "libexec" / "kestrova";
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\n";
    fs::permissions(program, fs::perms::owner_all);
    const fs::path bin = folder.path() / "bin";
    const fs::path other = folder.path() / "other";
    fs::create_directories(bin);
    fs::create_directories(other);
    // As the package lays it out: a relative link on the PATH to the program beside its help.
    fs::create_symlink("../libexec/kestrova", bin / "kestrova");
    fs::copy_file(program, other / "kestrova");
    fs::permissions(other / "kestrova", fs::perms::owner_all);

    const std::string own = program.string();
    struct Case {
        std::string path;
        std::string command;
    };
    const Case cases[] = {
        {bin.string(), "kestrova"},
        {"/nonexistent:" + bin.string(), "kestrova"},
        {other.string() + ":" + bin.string(), own}, // the session would run another kestrova
        {"", own},
        {"bin", own}, // relative entries are no place to look
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutostartCommand(program, c.path.c_str()), c.command) << c.path;
    EXPECT_EQ(AutostartCommand(program, nullptr), own);
}

// Each Exec line as the Desktop Entry rules write it, and desktop-file-validate takes it.
TEST(AutostartEntryTest, ItsExecLineQuotesWhatTheRulesReserveAndValidates)
{
    struct Case {
        std::string command;
        std::string exec;
    };
    const Case cases[] = {
        {"kestrova", "kestrova"},
        {"/usr/libexec/kestrova/kestrova", "/usr/libexec/kestrova/kestrova"},
        {"/opt/my apps/kestrova", "\"/opt/my apps/kestrova\""},
        {"/opt/100%/kestrova", "/opt/100%%/kestrova"},
        {"/opt/a\"b/kestrova", "\"/opt/a\\\\\"b/kestrova\""},
        {"/opt/a\\b/kestrova", "\"/opt/a\\\\\\\\b/kestrova\""},
        {"/opt/$HOME/`x`/kestrova", "\"/opt/\\\\$HOME/\\\\`x\\\\`/kestrova\""},
        {"/opt/it's (new)/kestrova", "\"/opt/it's (new)/kestrova\""},
        {"/opt/ünï/kestrova", "/opt/ünï/kestrova"},
    };
    const TemporaryFolder folder;
    for (const Case& c : cases) {
        for (const bool startRun : {false, true}) {
            SCOPED_TRACE(c.command + (startRun ? " --start" : ""));
            WriteAutostartEntry(folder.path(), c.command, startRun);
            const fs::path file = AutostartEntryFile(folder.path());
            EXPECT_EQ(ExecLine(Read(file)), c.exec + (startRun ? " --start" : ""));
            EXPECT_EQ(Validate(file), "");
        }
    }
}

TEST(AutostartEntryTest, APathNoExecLineCanHoldIsRefusedWithAClearWord)
{
    for (const std::string command : {"/opt/new\nline/kestrova", "/opt/tab\there", "/opt/\xff/kestrova",
                                      "/opt/\xc3(/kestrova"}) {
        try {
            ExecArgument(command);
            ADD_FAILURE() << command << " was taken";
        } catch (const Failure& failure) {
            EXPECT_NE(std::string(failure.what()).find("Start Kestrova with my session"), std::string::npos);
        }
    }
}

TEST(AutostartEntryTest, AppearsOwnerOnlyInAFolderMadeForItAndGoesWithTheSwitch)
{
    const TemporaryFolder home;
    const fs::path folder = home.path() / ".config" / "autostart";
    RemoveAutostartEntry(folder); // nothing there: no fault

    WriteAutostartEntry(folder, "kestrova", false);
    const fs::path file = AutostartEntryFile(folder);
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(home.path() / ".config").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    WriteAutostartEntry(folder, "kestrova", true);
    EXPECT_EQ(ExecLine(Read(file)), "kestrova --start") << "written over with the new switch";
    RemoveAutostartEntry(folder);
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    EXPECT_EQ(std::vector<fs::directory_entry>(fs::directory_iterator(folder), {}).size(), 0u) << "nothing left";
    RemoveAutostartEntry(folder);
}

// A link in the entry's place, to another file: the link is replaced, and removed, and the file
// it names is never written or removed.
TEST(AutostartEntryTest, ALinkInItsPlaceIsNeverFollowed)
{
    const TemporaryFolder folder;
    const fs::path elsewhere = folder.path() / "someone's file";
    std::ofstream(elsewhere) << "theirs\n";
    const fs::path file = AutostartEntryFile(folder.path());
    fs::create_symlink(elsewhere, file);

    WriteAutostartEntry(folder.path(), "kestrova", false);
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(Read(elsewhere), "theirs\n");

    fs::remove(file);
    fs::create_symlink(elsewhere, file);
    RemoveAutostartEntry(folder.path());
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    EXPECT_EQ(Read(elsewhere), "theirs\n");
}

TEST(AutostartEntryTest, AFolderOpenToOthersOrOfAnotherAccountIsLeftAlone)
{
    const TemporaryFolder home;
    const fs::path shared = home.path() / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    EXPECT_THROW(WriteAutostartEntry(shared, "kestrova", false), Failure);
    EXPECT_FALSE(fs::exists(AutostartEntryFile(shared)));

    if (::geteuid() != 0)
        return; // only root can give a folder to another account
    const fs::path theirs = home.path() / "theirs";
    fs::create_directories(theirs);
    fs::permissions(theirs, fs::perms::owner_all);
    std::ofstream(AutostartEntryFile(theirs)) << "theirs\n";
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    try {
        WriteAutostartEntry(theirs, "kestrova", false);
        ADD_FAILURE() << "written into another account's folder";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("another account"), std::string::npos) << failure.what();
    }
    EXPECT_THROW(RemoveAutostartEntry(theirs), Failure);
    EXPECT_EQ(Read(AutostartEntryFile(theirs)), "theirs\n");
}

} // namespace
} // namespace kestrova
