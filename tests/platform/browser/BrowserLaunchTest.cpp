#include "platform/browser/BrowserEnvironment.h"
#include "platform/browser/BrowserLaunch.h"
#include "platform/process/FileText.h"
#include "platform/process/TemporaryFolder.h"
#include "platform/process/Wait.h"

#include "fakes/ScopedVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

using namespace kestrova;
using namespace std::chrono_literals;

namespace {

using test::ScopedVariable;

// A shell running `command` as the browser, in `folder`.
BrowserLaunch::Options ShellLaunch(const std::string& command, const TemporaryFolder& folder)
{
    BrowserLaunch::Options options;
    options.argv = {"/bin/sh", "-c", command};
    options.folder = folder.path();
    options.logName = "browser.log";
    return options;
}

// The environment that a program launched as a browser saw, one "NAME=value" a line.
std::string LaunchedEnvironment(const TemporaryFolder& folder)
{
    BrowserLaunch launch(ShellLaunch("env > \"$HOME/../seen\"", folder));
    EXPECT_TRUE(WaitUntil(10s, 10ms, [&] { return !launch.running(); }));
    std::string seen = "\n";
    seen += FileText(folder.path() / "seen");
    return seen;
}

bool Has(const std::string& environment, const std::string& entry)
{
    std::string line = "\n";
    line.append(entry).append("\n");
    return environment.find(line) != std::string::npos;
}

} // namespace

TEST(LastLogLines, AreTheLastFewShortenedWithNoPasswordAndNoControlCharacter)
{
    TemporaryFolder folder;
    const auto log = folder.path() / "browser.log";
    struct Case {
        const char* what;
        std::string text;
        std::string lines;
    };
    const std::string longLine(300, 'x');
    const Case cases[] = {
        {"no log", "", ""},
        {"blank lines only", "\n  \n\t\n", ""},
        {"the last five, blank lines left out", "1\n2\n\n3\n4\n5\n6\r\n7", "3 | 4 | 5 | 6 | 7"},
        {"a password in an address", "GET https://ann:s3cret@grid.example:4444/wd/hub failed\n",
         "GET https://***@grid.example:4444/wd/hub failed"},
        // An address's parser takes the last "@" before the host: the password may hold one.
        {"a password holding an @", "POST http://ann:p@ss@grid.example/session\n", "POST http://***@grid.example/session"},
        {"an @ in the path is no password", "GET http://grid.example/a@b\n", "GET http://grid.example/a@b"},
        {"a control character", "bad\x1b[31m colour\n", "bad\\x1b[31m colour"},
        {"a long line", longLine + "\n", std::string(200, 'x') + "\xE2\x80\xA6"},
        {"a log far longer than its last lines", std::string(100000, 'y') + "\nstarted\nended\n", "started | ended"},
    };
    for (const auto& c : cases) {
        std::ofstream(log, std::ios::trunc) << c.text;
        EXPECT_EQ(LastLogLines(log), c.lines) << c.what;
    }
    EXPECT_EQ(LastLogLines(folder.path() / "none.log"), "");
    EXPECT_EQ(WithLastLines("It could not be started", "a | b"), "It could not be started. Its last lines: a | b");
    EXPECT_EQ(WithLastLines("It has ended.", ""), "It has ended.");
}

TEST(BrowserLaunch, QuotesWhatTheProgramWroteAfterItEnded)
{
    TemporaryFolder folder;
    BrowserLaunch launch(ShellLaunch("echo starting; echo 'Missing X server or $DISPLAY' >&2; exit 1", folder));
    ASSERT_TRUE(WaitUntil(10s, 10ms, [&] { return !launch.running(); }));
    EXPECT_EQ(launch.lastLines(), "starting | Missing X server or $DISPLAY");
}

TEST(BrowserEnvironment, KeepsTheBrowserInsideItsFolderAndTheDesktopsLaunchersOutOfReach)
{
    const ScopedVariable path("PATH", "/usr/bin:/bin");
    TemporaryFolder folder;
    const std::string seen = LaunchedEnvironment(folder);
    const std::string inside = folder.path().string();
    for (const auto& entry : {"HOME=" + inside + "/home", "XDG_CONFIG_HOME=" + inside + "/home/.config",
                              "XDG_CACHE_HOME=" + inside + "/home/.cache",
                              "XDG_DATA_HOME=" + inside + "/home/.local/share",
                              "CHROME_CONFIG_HOME=" + inside + "/home/.config", "PATH=" + inside + "/bin:/usr/bin:/bin"})
        EXPECT_TRUE(Has(seen, entry)) << entry << " in" << seen;
    // The system's temporary folder is short enough for Chromium's socket, and so is one inside it.
    ASSERT_LE((folder.path() / "tmp").string().size(), kMostBrowserTmpChars);
    EXPECT_TRUE(Has(seen, "TMPDIR=" + inside + "/tmp")) << seen;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "bin" / "xdg-open"));
}

TEST(BrowserEnvironment, AFolderTooDeepForChromiumsSocketLeavesItTheSystemsTemporaryFolder)
{
    TemporaryFolder outer;
    const auto deep = outer.path() / std::string(kMostBrowserTmpChars, 'd');
    const ScopedVariable tmp("TMPDIR", deep.c_str());
    std::filesystem::create_directories(deep);
    TemporaryFolder folder;
    ASSERT_EQ(folder.path().parent_path(), deep);
    for (const auto& [name, value] : BrowserEnvironment(folder.path()).set)
        EXPECT_NE(name, "TMPDIR") << value;
}

TEST(BrowserEnvironment, TheSessionBusIsTheDesktopsAndNoneNamedForTheProgramsOwnToolkitIsNotHandedOn)
{
    struct Case {
        const char* bus;
        const char* seen; // null: not in the browser's environment at all
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", "unix:path=/run/user/1000/bus"},
        {"disabled:", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", c.bus);
        TemporaryFolder folder;
        const std::string seen = LaunchedEnvironment(folder);
        std::string named = "DBUS_SESSION_BUS_ADDRESS=";
        if (c.seen)
            EXPECT_TRUE(Has(seen, named.append(c.seen))) << seen;
        else
            EXPECT_EQ(seen.find("DBUS_SESSION_BUS_ADDRESS="), std::string::npos) << (c.bus ? c.bus : "unset");
    }
}
