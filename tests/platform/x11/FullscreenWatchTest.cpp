// The full-screen watch on an X server of its own (Xvfb) under Openbox, with another program's
// window (xmessage) and one of this process made full screen and active by wmctrl. The watch is
// only ever given the events its descriptor brings: what it knows, it learned from them.
#include "platform/x11/FullscreenWatch.h"
#include "platform/x11/OurWindows.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace kestrova {
namespace {

using namespace std::chrono_literals;

// A program this test started, ended with it.
class Program {
public:
    explicit Program(std::vector<std::string> arguments)
    {
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // Their chatter would only bury the test's own report.
        posix_spawn_file_actions_t quiet;
        ::posix_spawn_file_actions_init(&quiet);
        ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
        if (::posix_spawnp(&m_pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        ::posix_spawn_file_actions_destroy(&quiet);
    }
    ~Program()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Waits for the program to end by itself; returns its exit status, or -1.
    int wait()
    {
        int status = 0;
        const pid_t pid = std::exchange(m_pid, -1);
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
};

bool Succeeds(std::vector<std::string> arguments) { return Program(std::move(arguments)).wait() == 0; }

template <typename Done>
bool Eventually(Done done, std::chrono::milliseconds limit = 5s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Gives the watch what its descriptor brings until it holds as `holding`, for up to three seconds.
bool Holds(FullscreenWatch& watch, bool holding)
{
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (watch.holding() != holding) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{watch.fd(), POLLIN, 0};
        if (::poll(&connection, 1, static_cast<int>(left.count())) > 0)
            watch.dispatch();
    }
    return true;
}

// A display of the test's own, so that its window manager disturbs no other test or desktop.
class FullscreenWatchTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Xvfb picks a free display itself and writes its number down the pipe: tests that run
        // side by side never pick the same one.
        int numbered[2];
        ASSERT_EQ(::pipe(numbered), 0);
        s_server = std::make_unique<Program>(std::vector<std::string>{
            "Xvfb", "-displayfd", std::to_string(numbered[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"});
        ::close(numbered[1]);
        std::string number;
        char c = 0;
        while (::read(numbered[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(numbered[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        s_name = ":" + number;
        ::setenv("DISPLAY", s_name.c_str(), 1);
        ASSERT_TRUE(OpenDisplay(s_name.c_str()) != nullptr) << "Xvfb on " << s_name;
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void startWindowManager()
    {
        // Openbox names itself on the root before it takes new windows in: one mapped in between
        // is never managed. It runs its start-up command once it takes them, so that is awaited.
        const std::string ready = "/tmp/kestrova-openbox-ready-" + std::to_string(::getpid());
        ::unlink(ready.c_str());
        m_windowManager = std::make_unique<Program>(
            std::vector<std::string>{"openbox", "--sm-disable", "--startup", "touch " + ready});
        ASSERT_TRUE(m_windowManager->started());
        ASSERT_TRUE(Eventually([&] { return ::access(ready.c_str(), F_OK) == 0; })) << "Openbox did not come up";
        ::unlink(ready.c_str());
    }
    // Full screen or not, and active, as a person would make it with the window manager's keys.
    static void fullScreen(const std::string& title, bool on)
    {
        // A window just started may take a while to be managed on a busy machine.
        ASSERT_TRUE(Eventually([&] { return Succeeds({"wmctrl", "-r", title, "-b", on ? "add,fullscreen" : "remove,fullscreen"}); },
                               10s))
            << title << " is not among the window manager's windows";
        ASSERT_TRUE(Succeeds({"wmctrl", "-a", title})) << title;
    }

    static inline std::string s_name;
    static inline std::unique_ptr<Program> s_server;
    std::unique_ptr<Program> m_windowManager;
};

// A top-level window of this very process, as the program's own windows are.
class OwnWindow {
public:
    // `pid` names the process that owns it: this one unless told.
    explicit OwnWindow(const char* title, unsigned long pid = ::getpid()) : m_display(OpenDisplay(DisplayName()))
    {
        Display* d = m_display.get();
        m_window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0);
        XStoreName(d, m_window, title);
        XChangeProperty(d, m_window, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        XMapWindow(d, m_window);
        XSync(d, False);
    }

    Window window() const { return m_window; }

private:
    DisplayConnection m_display;
    Window m_window = 0;
};

TEST_F(FullscreenWatchTest, WithNoWindowManagerItSaysOnceThatItCannotKnowAndNeverHolds)
{
    FullscreenWatch watch;
    ASSERT_TRUE(watch.note());
    EXPECT_NE(watch.note()->find("no window manager"), std::string::npos) << *watch.note();
    EXPECT_FALSE(watch.holding());
    EXPECT_GE(watch.fd(), 0);
}

TEST_F(FullscreenWatchTest, WithNoDisplayItSaysSo)
{
    ::unsetenv("DISPLAY");
    const FullscreenWatch watch;
    ::setenv("DISPLAY", s_name.c_str(), 1);
    ASSERT_TRUE(watch.note());
    EXPECT_NE(watch.note()->find("no X display"), std::string::npos) << *watch.note();
    EXPECT_FALSE(watch.holding());
    EXPECT_EQ(watch.fd(), -1);
}

TEST_F(FullscreenWatchTest, ItHoldsWhileAnotherProgramsActiveWindowIsFullScreen)
{
    startWindowManager();
    FullscreenWatch watch;
    int changes = 0;
    watch.changed = [&] { ++changes; };
    EXPECT_FALSE(watch.note());
    EXPECT_FALSE(watch.holding());

    Program other({"xmessage", "-title", "other-program", "a presentation"});
    fullScreen("other-program", true);
    EXPECT_TRUE(Holds(watch, true));
    EXPECT_EQ(watch.name(), "another program is full screen");

    // Our own window full screen and active: the watch follows the active window to it.
    const OwnWindow own("kestrova-own");
    fullScreen("kestrova-own", true);
    EXPECT_TRUE(Holds(watch, false)) << "our own full-screen window holds nothing";

    fullScreen("other-program", true);
    EXPECT_TRUE(Holds(watch, true)) << "the other program active again";
    // Only the active window's state changes: its own events tell of it.
    fullScreen("other-program", false);
    EXPECT_TRUE(Holds(watch, false)) << "leaving full screen lets go";
    EXPECT_GE(changes, 4) << "each change was told";
}

TEST_F(FullscreenWatchTest, OursAreTheWindowsOfThisProcessAndOfEveryProcessItStarted)
{
    // A child of this process, as the driven browser is; the table below goes deeper.
    const Program child({"sleep", "30"});
    const auto ours = WindowsOfThisProcessTree();
    const OwnWindow own("kestrova-own");
    EXPECT_TRUE(ours(own.window()));
    const OwnWindow browser("driven-browser", static_cast<unsigned long>(child.pid()));
    EXPECT_TRUE(ours(browser.window()));
    const OwnWindow other("other-program", 1);
    EXPECT_FALSE(ours(other.window()));

    const auto parentOf = [](pid_t pid) { return pid == 40 ? 30 : pid == 30 ? 20 : pid == 20 ? 1 : 0; };
    EXPECT_TRUE(DescendsFrom(40, 20, parentOf));
    EXPECT_TRUE(DescendsFrom(20, 20, parentOf));
    EXPECT_FALSE(DescendsFrom(20, 30, parentOf));
    EXPECT_FALSE(DescendsFrom(99, 20, parentOf)) << "not in the table";
}

} // namespace
} // namespace kestrova
