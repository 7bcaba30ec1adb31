// The real browser and its WebDriver server, under the X display named by DISPLAY, against a web
// server of the test's own on 127.0.0.1.
#include "LoopbackServer.h"
#include "XWindows.h"

#include "fakes/FakeTiming.h"
#include "platform/process/ProcessTable.h"
#include "platform/process/Wait.h"
#include "platform/webdriver/WebDriverBrowser.h"
#include "sites/BrowserDriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrova;
using namespace std::chrono_literals;

namespace {

// Passes every call on and counts the calls of quit().
class QuitCounter final : public Browser {
public:
    explicit QuitCounter(Browser& inner) : m_inner(inner) {}
    std::string name() const override { return m_inner.name(); }
    void ensureAvailable() override { m_inner.ensureAvailable(); }
    bool created() const override { return m_inner.created(); }
    void create() override { m_inner.create(); }
    void setAddressBar(bool v) override { m_inner.setAddressBar(v); }
    void setToolBar(bool v) override { m_inner.setToolBar(v); }
    void setStatusBar(bool v) override { m_inner.setStatusBar(v); }
    void setVisible(bool v) override { m_inner.setVisible(v); }
    void navigate(const std::string& address) override { m_inner.navigate(address); }
    void quit() override
    {
        // Counted before the call goes on, so a quit that throws in the inner browser is still on
        // record.
        ++quits;
        m_inner.quit();
    }
    int quits = 0;

private:
    // Held by reference and not owned: the wrapped browser must outlive this object, as it does in
    // the fixture, which declares browser before counter.
    Browser& m_inner;
};

// Any process still running from the group, or naming the browser's temporary folder.
std::vector<std::string> Leftovers(pid_t group, const std::filesystem::path& folder)
{
    std::vector<std::string> left;
    for (const auto& process : ReadProcessTable()) {
        // An entry can stand in the table after its process has ended; counting it would keep the
        // list from becoming empty although nothing runs any more.
        if (process.ended())
            continue;
        bool namesFolder = false;
        // Every string contains the empty string at position 0, so without this guard an empty
        // folder would match each process that has an argument. With no folder given, only the
        // group decides.
        if (!folder.empty())
            for (const auto& argument : ProcessArguments(process.pid))
                namesFolder = namesFolder || argument.find(folder.string()) != std::string::npos;
        // Either sign is enough: a process that moved to a group of its own is still found by the
        // folder in its arguments, and one that does not name the folder is found by its group.
        if (process.group == group || namesFolder)
            left.push_back(std::to_string(process.pid) + " (" + process.name + ")");
    }
    return left;
}

bool NothingLeft(pid_t group, const std::filesystem::path& folder)
{
    // Processes end some time after they are told to, so the table is read afresh every 100 ms for
    // up to 10 s. A caller's failure text reads it once more and may therefore list fewer
    // processes than the check saw.
    return WaitUntil(10s, 100ms, [&] { return Leftovers(group, folder).empty(); });
}

// Holds one browser, server and site list per test. The fakes timing, dice and windows come from
// the FakeTiming base, which is constructed before the members that are built on them.
class RealBrowserTest : public ::testing::Test, protected test::FakeTiming {
protected:
    void SetUp() override
    {
        // A skip leaves SetUp and the test body unrun, but TearDown still follows, so it has to
        // cope with a browser that was never created and a list file that was never written.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display in DISPLAY";
        ASSERT_NO_THROW(browser.ensureAvailable());
        ASSERT_EQ(browser.name(), "Chromium") << "the tests drive Chromium with chromium-driver";
        // The tests count the browser windows on the display: one that an earlier test's browser
        // is still taking down would be counted as this test's.
        ASSERT_TRUE(WaitUntil(20s, 100ms, [] { return test::TopLevelWindows("Chromium").empty(); }))
            << "a browser window of an earlier test is still on the display";
        // Binary mode keeps the line ends exactly as given. The stream is a temporary, so the file
        // is flushed and closed at the end of this statement, before LoadUrlFile reads it.
        std::ofstream(listFile, std::ios::binary)
            << server.url("/page1") << "\r\n" << server.url("/page2") << "\r\n" << server.url("/page3") << "\r\n";
        ASSERT_EQ(sites.LoadUrlFile(listFile.string()), 0);
    }
    void TearDown() override
    {
        // Also runs after tests that have already quit or terminated the browser, so terminate
        // must bear a repeated call.
        browser.terminate();
        std::filesystem::remove(listFile);
    }

    // Loads the dice so that the random choice among the three listed sites falls on the given
    // entry, counted from 1: show(2) goes to /page2. Returns the address the driver reports for
    // the change.
    std::optional<std::string> show(int entry)
    {
        dice.pushFor(entry, 3);
        return driver.ShowRandomSite();
    }

    test::LoopbackServer server;
    // The process id keeps the files of two test programs running at the same time apart.
    std::filesystem::path listFile =
        std::filesystem::temp_directory_path() / ("kestrova-real-list-" + std::to_string(::getpid()) + ".txt");
    // The order of these members matters: counter refers to browser, and driver to sites and
    // counter, so each is built after what it uses and destroyed before it.
    WebDriverBrowser browser;
    QuitCounter counter{browser};
    SiteList sites{timing};
    BrowserDriver driver{sites, timing, counter, windows};
};

} // namespace

TEST_F(RealBrowserTest, SiteChangesShowThePagesInOneWindowAndQuitLeavesNothing)
{
    EXPECT_TRUE(test::TopLevelWindows("Chromium").empty()) << "another Chromium is open on this display";
    EXPECT_EQ(show(1), server.url("/page1"));
    ASSERT_TRUE(server.waitFor("/page1", 30s));
    // The page can be requested before its window is listed on the display, so the window is
    // waited for separately.
    ASSERT_TRUE(WaitUntil(10s, 100ms, [] { return test::TopLevelWindows("Chromium").size() == 1; }));
    // Kept to compare with the whole list after two more changes: equality then shows both that
    // the window is the same one and that no other was added.
    const auto window = test::TopLevelWindows("Chromium");

    EXPECT_EQ(show(3), server.url("/page3"));
    ASSERT_TRUE(server.waitFor("/page3", 30s));
    EXPECT_EQ(show(2), server.url("/page2"));
    ASSERT_TRUE(server.waitFor("/page2", 30s));
    EXPECT_EQ(test::TopLevelWindows("Chromium"), window);
    EXPECT_TRUE(windows.messages.empty());

    // Read while the browser still runs, as they are what the search for leftovers after Quit goes
    // by.
    const pid_t group = browser.processGroup();
    const auto folder = browser.folder();
    // A group of -1 would match no process and let the later check pass without testing anything.
    // In the same way, the folder must exist now for its absence later to mean that it was
    // removed.
    ASSERT_GT(group, 0);
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    driver.Quit();
    EXPECT_TRUE(NothingLeft(group, folder)) << ::testing::PrintToString(Leftovers(group, folder));
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(test::TopLevelWindows("Chromium").empty());
}

TEST_F(RealBrowserTest, ClosingTheBrowserWindowEndsTheProgramAtTheNextSiteChange)
{
    show(1);
    ASSERT_TRUE(server.waitFor("/page1", 30s));
    ASSERT_TRUE(WaitUntil(10s, 100ms, [] { return test::TopLevelWindows("Chromium").size() == 1; }));
    test::CloseAsUser(test::TopLevelWindows("Chromium").front());
    // The next change must meet a browser whose window is already gone, not one that is still
    // closing.
    ASSERT_TRUE(WaitUntil(15s, 100ms, [] { return test::TopLevelWindows("Chromium").empty(); }));

    const pid_t group = browser.processGroup();
    const auto folder = browser.folder();
    EXPECT_THROW(show(2), ProgramEnded);
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].text, "Chromium Turned Off\r\n\r\nRestart Kestrova Program");
    EXPECT_EQ(windows.messages[0].title, "Chromium Turned Off");
    EXPECT_EQ(windows.ended, 1);
    // The program ends here without quit(), which is why the test calls terminate itself before it
    // looks for leftovers.
    EXPECT_EQ(counter.quits, 0);

    // What the real program's end does on the way out.
    browser.terminate();
    EXPECT_TRUE(NothingLeft(group, folder)) << ::testing::PrintToString(Leftovers(group, folder));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(RealBrowserTest, PagesThatOpenDialogsNeverEndTheRun)
{
    // Each page opens its dialogs at load and says how they were answered once they are. The
    // answer comes as the next change replaces the page: only a keepalive request outlives it.
    server.setPage("/page1", "<!doctype html><title>alert</title><script>alert('Hello');"
                             "fetch('/alert-closed', {keepalive: true})</script>");
    // confirm() returns true when accepted and false when dismissed, so the path that is requested
    // tells which answer the dialog got.
    server.setPage("/page2", "<!doctype html><title>confirm</title><script>"
                             "fetch(confirm('Stay?') ? '/confirm-accepted' : '/confirm-dismissed',"
                             " {keepalive: true})</script>");
    // The third page opens no dialog of its own here. It is needed as the change that meets the
    // open dialog of the second.
    for (const auto& [entry, path] : {std::pair{1, "/page1"}, {2, "/page2"}, {3, "/page3"}}) {
        dice.pushFor(entry, 3);
        EXPECT_EQ(driver.ShowRandomSite(), server.url(path));
        ASSERT_TRUE(server.waitFor(path, 30s)) << path;
        // Not needed for the run to go on: so that the next change meets the open dialog.
        std::this_thread::sleep_for(1s);
    }
    EXPECT_TRUE(server.waitFor("/alert-closed", 10s));
    // The dialog has to be dismissed; an accepted one would ask for /confirm-accepted and leave
    // this wait to run out.
    EXPECT_TRUE(server.waitFor("/confirm-dismissed", 10s));
    EXPECT_TRUE(windows.messages.empty());
    // The text after the check is evaluated only when the check fails, so front() is read only
    // when there is a report.
    EXPECT_TRUE(windows.reports.empty()) << windows.reports.front();
    EXPECT_EQ(windows.ended, 0);
}

TEST_F(RealBrowserTest, AClosedWindowWithAnotherOpenLetsTheRunGoOnInIt)
{
    // The page opens a window of its own once the driven one has been seen.
    server.setPage("/page1", "<!doctype html><title>opener</title><script>setTimeout(() => "
                             "window.open('/page2', '_blank', 'popup,width=400,height=300'), 2000)</script>");
    show(1);
    // The driven window must be picked out during the two seconds before the page opens another.
    // Once there are two, front() could be either of them.
    ASSERT_TRUE(WaitUntil(10s, 100ms, [] { return test::TopLevelWindows("Chromium").size() == 1; }));
    const auto driven = test::TopLevelWindows("Chromium").front();
    ASSERT_TRUE(server.waitFor("/page2", 30s)) << "the page's own window did not open";
    ASSERT_TRUE(WaitUntil(10s, 100ms, [] { return test::TopLevelWindows("Chromium").size() == 2; }));
    test::CloseAsUser(driven);
    ASSERT_TRUE(WaitUntil(15s, 100ms, [] { return test::TopLevelWindows("Chromium").size() == 1; }));

    EXPECT_EQ(show(3), server.url("/page3"));
    EXPECT_TRUE(server.waitFor("/page3", 30s));
    EXPECT_TRUE(windows.messages.empty());
    EXPECT_TRUE(windows.reports.empty()) << windows.reports.front();
}

TEST_F(RealBrowserTest, AKilledDriverEndsTheProgramAndLeavesNothing)
{
    show(1);
    ASSERT_TRUE(server.waitFor("/page1", 30s));
    const pid_t group = browser.processGroup();
    const auto folder = browser.folder();
    // A positive number addresses the single process with that id, here the leader of the group. A
    // negative one, as in the signal test below, addresses the whole group.
    ASSERT_EQ(::kill(group, SIGKILL), 0); // the driver alone, its browser stays

    EXPECT_THROW(show(2), ProgramEnded);
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].title, "Chromium Turned Off");
    // With the driver dead, nobody is left to be asked to close the browser, so terminate has to
    // end the remaining processes and remove the folder without it.
    browser.terminate();
    EXPECT_TRUE(NothingLeft(group, folder)) << ::testing::PrintToString(Leftovers(group, folder));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(RealBrowserSignal, AProgramKilledInAnyWayTakesItsBrowserAndItsFoldersWithIt)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display in DISPLAY";
    // No handler of the program's own here: what is left is the driver's watchdog's to end.
    for (const int signal : {SIGKILL, SIGTERM}) {
        int pipeFds[2];
        // O_CLOEXEC closes the pipe in the programs the child starts. If the driver or browser
        // kept the write end open, the parent's read up to the end of the pipe would not finish
        // while they run.
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A program of its own: starts the browser, says which group it is in, and waits.
            ::close(pipeFds[0]);
            WebDriverBrowser browser;
            // No exception may leave this block, or the child would go on as a second copy of the
            // test program. After _exit(3) the pipe closes empty, the parent's first read gives 0
            // bytes, and its check of got fails.
            try {
                browser.create();
            } catch (...) {
                ::_exit(3);
            }
            const pid_t group = browser.processGroup();
            const std::string folder = browser.folder().string();
            // The group goes first because its size is fixed. The folder has no length in front of
            // it: closing the pipe marks its end.
            [[maybe_unused]] const auto a = ::write(pipeFds[1], &group, sizeof group);
            [[maybe_unused]] const auto b = ::write(pipeFds[1], folder.data(), folder.size());
            ::close(pipeFds[1]);
            // pause returns after a signal that a handler has dealt with, so it is called again
            // until a signal ends the process.
            while (true)
                ::pause();
        }
        ::close(pipeFds[1]);
        // Should a check below stop the test early, the child still ends by the signal under test.
        struct EndChild {
            pid_t pid;
            ~EndChild()
            {
                // The pid is -1 once the child has been reaped. kill(-1) would signal every
                // process this user may signal, and the number of a reaped child may already
                // belong to another process.
                if (pid > 0 && ::kill(pid, SIGTERM) == 0)
                    ::waitpid(pid, nullptr, 0);
            }
        } endChild{child};
        pid_t group = -1;
        const auto got = ::read(pipeFds[0], &group, sizeof group);
        std::string folder;
        char buffer[512];
        // Reads until 0, the end of the pipe. That comes only because the parent has closed its
        // own copy of the write end and the child closes its copy after writing.
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            folder.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof group)) << "the browser did not start";
        // Signal 0 is not delivered; the call only tells whether the group still has a process. It
        // shows that the driver runs before the child is killed.
        ASSERT_EQ(::kill(-group, 0), 0);

        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child is reaped, so the guard above must no longer signal or wait for it.
        endChild.pid = -1;
        // The child must have died of the signal itself; an ordinary exit would mean that
        // something in it had handled the signal.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_TRUE(NothingLeft(group, folder)) << signal << ::testing::PrintToString(Leftovers(group, folder));
        // The folder may go only after the last process has ended, so it gets a wait of its own.
        EXPECT_TRUE(WaitUntil(10s, 100ms, [&] { return !std::filesystem::exists(folder); })) << folder;
    }
}
