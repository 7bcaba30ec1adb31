#include "cursor/CursorMotion.h"
#include "platform/Failure.h"
#include "platform/x11/X11Pointer.h"
#include "timing/EventTiming.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDice.h"
#include "fakes/FakeScheduler.h"

// GoogleTest first: Xlib defines None and Bool as macros, which GoogleTest's own names would meet.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using namespace std::chrono_literals;

// Passes every request on to the X pointer and remembers where it was sent.
class TeePointer final : public Pointer {
public:
    explicit TeePointer(Pointer& real) : m_real(real) {}
    void ensureAvailable() override { m_real.ensureAvailable(); }
    std::optional<ScreenPoint> position() override { return m_real.position(); }
    void moveTo(ScreenPoint p) override
    {
        moves.push_back(p);
        m_real.moveTo(p);
    }
    void leftButtonDown() override { m_real.leftButtonDown(); }
    void leftButtonUp() override { m_real.leftButtonUp(); }

    std::vector<ScreenPoint> moves;

private:
    Pointer& m_real;
};

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

std::string PointText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// A second X client: a window over the whole screen that collects the button events it gets.
class ButtonWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0')
            GTEST_SKIP() << "DISPLAY is not set; these tests need an X server such as Xvfb";
        // Xvfb resets when its last client leaves, and refuses connections for a moment meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!m_display && std::chrono::steady_clock::now() < deadline) {
            m_display.reset(XOpenDisplay(nullptr));
            if (!m_display)
                poll(nullptr, 0, 50);
        }
        ASSERT_TRUE(m_display) << "cannot open " << name;
        Display* d = m_display.get();
        const int screen = DefaultScreen(d);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True; // placed exactly, with or without a window manager
        attributes.event_mask = ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
        m_window = XCreateWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(DisplayWidth(d, screen)),
                                 static_cast<unsigned>(DisplayHeight(d, screen)), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
        XMapRaised(d, m_window);
        XEvent event{};
        ASSERT_TRUE(nextEvent(event, [](const XEvent& e) { return e.type == MapNotify; }))
            << "the test window was never mapped";
    }

    void TearDown() override
    {
        if (m_display && m_window != 0) {
            XDestroyWindow(m_display.get(), m_window);
            XSync(m_display.get(), False);
        }
    }

    // The next event that `wanted` accepts, waiting at most five seconds for it.
    template <typename Wanted>
    bool nextEvent(XEvent& event, Wanted wanted)
    {
        Display* d = m_display.get();
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(d) > 0) {
                XNextEvent(d, &event);
                if (wanted(event))
                    return true;
            }
            pollfd fd{ConnectionNumber(d), POLLIN, 0};
            poll(&fd, 1, 50);
        }
        return false;
    }

    // "press x,y" and "release x,y" in the order they came. The pointer syncs after every request,
    // so once our own round trip returns, every event it caused is in our queue.
    std::vector<std::string> buttonEvents()
    {
        Display* d = m_display.get();
        XSync(d, False);
        std::vector<std::string> seen;
        while (XPending(d) > 0) {
            XEvent event{};
            XNextEvent(d, &event);
            if (event.type != ButtonPress && event.type != ButtonRelease)
                continue;
            EXPECT_EQ(event.xbutton.button, 1u);
            seen.push_back(std::string(event.type == ButtonPress ? "press " : "release ")
                           + PointText(event.xbutton.x_root, event.xbutton.y_root));
        }
        return seen;
    }

    std::string xPointer()
    {
        Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(m_display.get(), DefaultRootWindow(m_display.get()), &root, &child, &x, &y, &wx, &wy, &mask);
        return PointText(x, y);
    }

    test::FakeClock m_clock;
    test::FakeDice m_dice{11};
    test::FakeScheduler m_scheduler{m_clock};
    EventTiming m_timing{m_scheduler, m_dice};
    X11Pointer m_x11;
    TeePointer m_pointer{m_x11};
    CursorMotion m_motion{m_timing, m_pointer};

private:
    std::unique_ptr<Display, DisplayCloser> m_display;
    Window m_window = 0;
};

TEST_F(ButtonWindowTest, JumpLeavesTheXPointerOnTheDrawnTargetAndClicksThere)
{
    for (int move = 0; move < 5; ++move) {
        m_motion.MoveCursor(0, "", 1, 0);
        ASSERT_EQ(m_pointer.moves.size(), 1u);
        const ScreenPoint target = m_pointer.moves.back();
        m_pointer.moves.clear();
        const std::string at = PointText(target.x, target.y);
        EXPECT_EQ(xPointer(), at);
        EXPECT_EQ(buttonEvents(), (std::vector<std::string>{"press " + at, "release " + at}));
    }
}

TEST_F(ButtonWindowTest, PathEndsOnItsLastStepWithARealPressAndReleaseEveryTwentySteps)
{
    m_x11.moveTo({400, 300});
    m_dice.pushFor(1, 100); // the target (600, 300)
    m_dice.pushFor(280, 400);
    m_dice.pushFor(60, 300);
    m_motion.MoveCursor(0, "", 0, 1);
    m_scheduler.runFor(1000); // the path's timed steps

    EXPECT_EQ(xPointer(), "600,340");
    std::vector<std::string> expected;
    for (int i = 0; i <= 200; i += 20) {
        const std::string at = PointText(400 + i, 300 + static_cast<int>(std::nearbyint(0.001 * i * i)));
        expected.push_back("press " + at);
        expected.push_back("release " + at);
    }
    EXPECT_EQ(buttonEvents(), expected);
}

TEST_F(ButtonWindowTest, PositionIsReadFromTheRootWindow)
{
    m_x11.moveTo({123, 456});
    const auto at = m_x11.position();
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(PointText(at->x, at->y), "123,456");
}

// Sets DISPLAY for one test and puts the old value back.
class DisplayVariable {
public:
    explicit DisplayVariable(const char* value)
    {
        if (const char* old = std::getenv("DISPLAY"))
            m_old = old;
        setenv("DISPLAY", value, 1);
    }
    ~DisplayVariable()
    {
        if (m_old)
            setenv("DISPLAY", m_old->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    DisplayVariable(const DisplayVariable&) = delete;
    DisplayVariable& operator=(const DisplayVariable&) = delete;

private:
    std::optional<std::string> m_old;
};

TEST(X11Pointer, WithoutAnXDisplayItSaysThePointerCannotBeMovedAndWhy)
{
    struct Case {
        const char* display;
        const char* why;
    };
    for (const auto& c : {Case{"", "DISPLAY is empty"}, Case{":32000", "\":32000\" cannot be opened"}}) {
        SCOPED_TRACE(c.display);
        const DisplayVariable display(c.display);
        X11Pointer pointer;
        for (int call = 0; call < 2; ++call) { // remembered, and said again at every later call
            try {
                pointer.moveTo({1, 1});
                ADD_FAILURE() << "no failure";
            } catch (const Failure& failure) {
                const std::string what = failure.what();
                EXPECT_EQ(what.rfind("The mouse pointer cannot be moved on this display: ", 0), 0u) << what;
                EXPECT_NE(what.find(c.why), std::string::npos) << what;
            }
        }
    }
}

} // namespace
} // namespace kestrova
