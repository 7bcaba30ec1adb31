// The person's input on a real X display, told from the program's own: a second X client moves
// the pointer and presses a key through XTest, as xdotool or a real mouse would.
#include "platform/x11/X11Activity.h"
#include "platform/x11/X11Pointer.h"

// GoogleTest first: Xlib defines None and Bool as macros, which GoogleTest's own names would meet.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace kestrova {
namespace {

using namespace std::chrono_literals;

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

class X11ActivityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0')
            GTEST_SKIP() << "DISPLAY is not set; these tests need an X server such as Xvfb";
        m_person.reset(XOpenDisplay(name));
        ASSERT_TRUE(m_person) << "cannot open " << name;
        pointer.ensureAvailable();
        personMoves(640, 512);
        std::this_thread::sleep_for(200ms); // well apart from what comes next
    }

    void personMoves(int x, int y)
    {
        XTestFakeMotionEvent(m_person.get(), DefaultScreen(m_person.get()), x, y, CurrentTime);
        XSync(m_person.get(), False);
    }
    void personPressesShift()
    {
        const KeyCode shift = XKeysymToKeycode(m_person.get(), XK_Shift_L);
        XTestFakeKeyEvent(m_person.get(), shift, True, CurrentTime);
        XTestFakeKeyEvent(m_person.get(), shift, False, CurrentTime);
        XSync(m_person.get(), False);
    }
    // Our inputs well apart in the server's time: the later ones lie beyond the slack around the
    // restart and around the input before, so only knowing our own input keeps them from counting.
    void ourJumpsAndClick()
    {
        for (const ScreenPoint p : {ScreenPoint{100, 100}, ScreenPoint{700, 500}, ScreenPoint{5000, 5000}}) {
            pointer.moveTo(p);
            std::this_thread::sleep_for(150ms);
        }
        pointer.leftButtonDown();
        pointer.leftButtonUp();
        std::this_thread::sleep_for(150ms);
    }

    X11Pointer pointer;
    X11Activity activity{pointer};

private:
    std::unique_ptr<Display, DisplayCloser> m_person;
};

TEST_F(X11ActivityTest, OurOwnMovesAndClicksNeverCountEvenWhereTheScreenEdgeStopsThem)
{
    activity.restart();
    ourJumpsAndClick();
    EXPECT_EQ(activity.sinceUserInput(), std::nullopt);
    ourJumpsAndClick();
    EXPECT_EQ(activity.sinceUserInput(), std::nullopt);
}

TEST_F(X11ActivityTest, InputBeforeTheRestartDoesNotCountAndInputAfterItDoes)
{
    personMoves(300, 300); // the click that starts a run
    activity.restart();
    std::this_thread::sleep_for(300ms); // well past the restart
    EXPECT_EQ(activity.sinceUserInput(), std::nullopt);

    personMoves(320, 310);
    const auto since = activity.sinceUserInput();
    ASSERT_TRUE(since);
    EXPECT_LT(*since, 500ms);
    std::this_thread::sleep_for(400ms);
    EXPECT_GE(activity.sinceUserInput().value_or(0ms), 400ms);
}

TEST_F(X11ActivityTest, ThePersonMovingThePointerAfterOurMoveCounts)
{
    activity.restart();
    pointer.moveTo({200, 200});
    EXPECT_EQ(activity.sinceUserInput(), std::nullopt);
    personMoves(250, 260);
    pointer.leftButtonDown(); // our own later input does not hide where the pointer was taken
    pointer.leftButtonUp();
    EXPECT_TRUE(activity.sinceUserInput());
}

// What a run's due event asks: a person who moved the pointer and then left it alone has left it
// alone since the move, however long the program took to look.
TEST_F(X11ActivityTest, InputIsDatedWhenItWasMadeNotWhenItIsFirstNoticed)
{
    const struct {
        const char* what;
        bool ourClickFollows; // our click then hides the person's move from the server's idle time
    } cases[] = {{"a move left alone", false}, {"a move just before our own click", true}};
    for (const auto& c : cases) {
        activity.restart();
        personMoves(500 + (c.ourClickFollows ? 40 : 0), 400);
        if (c.ourClickFollows) {
            pointer.leftButtonDown();
            pointer.leftButtonUp();
        }
        std::this_thread::sleep_for(4s);
        const auto since = activity.sinceUserInput();
        ASSERT_TRUE(since) << c.what;
        EXPECT_GE(*since, 3900ms) << c.what;
        EXPECT_LT(*since, 60s) << c.what;
    }
}

TEST_F(X11ActivityTest, AKeyPressCounts)
{
    activity.restart();
    ourJumpsAndClick();
    personPressesShift();
    const auto since = activity.sinceUserInput();
    ASSERT_TRUE(since) << "the X server's idle time did not tell the key press";
    EXPECT_LT(*since, 500ms);
}

} // namespace
} // namespace kestrova
