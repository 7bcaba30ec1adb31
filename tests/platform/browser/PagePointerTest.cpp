// The pointer inside the page: the reference area scaled to the viewport, and its input carried to
// the browser's worker without anyone waiting, gathered while a request is under way.
#include "platform/browser/PagePointer.h"

#include "fakes/FakeClock.h"
#include "fakes/FakeScheduler.h"
#include "fakes/QueuedBrowser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

// A browser that records the pointer's input in its page, as "move 10 20".
class PageBrowser final : public Browser {
public:
    std::string name() const override { return "Chromium"; }
    void ensureAvailable() override {}
    bool created() const override { return up; }
    void create() override { up = true; }
    void setAddressBar(bool) override {}
    void setToolBar(bool) override {}
    void setStatusBar(bool) override {}
    void setVisible(bool) override {}
    void navigate(const std::string&) override {}
    void quit() override {}
    PageSize viewportSize() override
    {
        ++viewportReads;
        return viewport;
    }
    void pagePointer(PageInput input, std::int32_t x, std::int32_t y) override
    {
        // As W3C Actions answer a point outside the viewport, or a page that takes no input.
        if (x >= viewport.width || y >= viewport.height || refusing)
            throw Failure("move target out of bounds");
        const char* what = input == PageInput::Move ? "move " : input == PageInput::Press ? "press " : "release ";
        inputs.push_back(what + std::to_string(x) + " " + std::to_string(y));
    }

    bool up = false;
    bool refusing = false;
    PageSize viewport{1000, 700};
    int viewportReads = 0;
    std::vector<std::string> inputs;
};

using Inputs = std::vector<std::string>;

class PagePointerTest : public ::testing::Test {
protected:
    test::FakeClock clock;
    test::FakeScheduler scheduler{clock};
    PageBrowser page;
    test::QueuedBrowser worker{page, scheduler};
    PagePointer pointer{worker};
};

TEST(InViewportTest, TheReferenceAreaStandsForTheViewportAndPointsStayInside)
{
    struct Case {
        ScreenPoint p;
        PageSize size;
        ScreenPoint expected;
    };
    const std::vector<Case> cases{
        {{400, 300}, {800, 600}, {400, 300}},
        {{100, 100}, {1000, 700}, {125, 117}}, // the default box's corners, scaled
        {{700, 500}, {1000, 700}, {875, 583}},
        {{10, 10}, {400, 300}, {5, 5}}, // a confinement of 10 in a small page
        {{2100, 1500}, {1000, 700}, {999, 699}}, // beyond the page: held at its edge
        {{-40, 640}, {1000, 700}, {0, 699}}, // a hop left and a sag below
    };
    for (const auto& c : cases) {
        const ScreenPoint got = InViewport(c.p, c.size);
        EXPECT_EQ(got.x, c.expected.x) << c.p.x << "," << c.p.y;
        EXPECT_EQ(got.y, c.expected.y) << c.p.x << "," << c.p.y;
    }
}

TEST_F(PagePointerTest, NothingGoesBeforeTheBrowserIsUpThenTheViewportIsReadOnce)
{
    // The check passes with the browser down, and asks nothing of it: checking never starts it.
    pointer.ensureAvailable();
    EXPECT_EQ(worker.requests, 0);
    EXPECT_FALSE(page.up);
    EXPECT_EQ(pointer.position()->x, 400);
    EXPECT_EQ(pointer.position()->y, 300);
    pointer.moveTo({200, 200});
    pointer.leftButtonDown();
    pointer.leftButtonUp();
    scheduler.runFor(1000);
    EXPECT_TRUE(page.inputs.empty());
    EXPECT_EQ(page.viewportReads, 0);
    EXPECT_EQ(pointer.position()->x, 200);

    page.up = true;
    pointer.moveTo({400, 300});
    scheduler.runFor(1000);
    pointer.leftButtonDown();
    scheduler.runFor(1000);
    pointer.leftButtonUp();
    scheduler.runFor(1000);
    pointer.moveTo({900, -20}); // beyond the area: the page keeps its pointer inside
    scheduler.runFor(1000);
    EXPECT_EQ(page.inputs, (Inputs{"move 500 350", "press 500 350", "release 500 350", "move 999 0"}));
    EXPECT_EQ(page.viewportReads, 1);
    EXPECT_EQ(pointer.position()->x, 799);
    EXPECT_EQ(pointer.position()->y, 0);
}

TEST_F(PagePointerTest, MovesWaitingOnARequestGoAsTheLastAndClicksGoAtOnceAfterThem)
{
    page.up = true;
    page.viewport = {800, 600};
    worker.latency = 50;
    pointer.moveTo({100, 100}); // goes at once
    for (int x = 101; x <= 120; ++x)
        pointer.moveTo({x, 100});
    pointer.leftButtonDown();
    pointer.leftButtonUp();
    for (int x = 121; x <= 140; ++x)
        pointer.moveTo({x, 101});
    // The clicks went before anything asked of the browser after them could.
    EXPECT_EQ(page.inputs, (Inputs{"move 100 100", "move 120 100", "press 120 100", "release 120 100"}));
    scheduler.runFor(1000);
    EXPECT_EQ(page.inputs, (Inputs{"move 100 100", "move 120 100", "press 120 100", "release 120 100", "move 140 101"}));
    EXPECT_EQ(worker.requests, 4);
}

TEST_F(PagePointerTest, AnInputThatFailsIsSentAgainToTheViewportReadAgainAndNoFailureEndsThePointer)
{
    page.up = true;
    pointer.moveTo({700, 500});
    scheduler.runFor(1000);
    // The window shrank: the point scaled to the size read first lies outside it.
    page.viewport = {500, 400};
    pointer.moveTo({700, 500});
    pointer.leftButtonDown();
    scheduler.runFor(1000);
    EXPECT_EQ(page.inputs, (Inputs{"move 875 583", "move 438 333", "press 438 333"}));
    EXPECT_EQ(page.viewportReads, 2);

    // A page that takes no input at all fails its inputs, and the viewport is read anew at each.
    page.refusing = true;
    pointer.moveTo({100, 100});
    scheduler.runFor(1000);
    page.refusing = false;
    pointer.moveTo({400, 300});
    scheduler.runFor(1000);
    EXPECT_EQ(page.inputs.back(), "move 250 200");
    EXPECT_EQ(page.viewportReads, 4);
}

// A move counts as carried out only once the browser has answered for it: not while the browser
// is down, and not while it answers nothing (a stopped browser), where the move waiting is told so
// when the next one asks.
TEST_F(PagePointerTest, AMoveIsCarriedOutOnlyOnceTheBrowserHasAnsweredForIt)
{
    std::vector<bool> told;
    const auto tell = [&told](bool carried) { told.push_back(carried); };
    pointer.moveTo({100, 100});
    scheduler.runFor(1000);
    pointer.whenCarriedOut(tell);
    EXPECT_EQ(told, (std::vector<bool>{false})) << "the browser is not up";

    page.up = true;
    worker.latency = 50;
    pointer.moveTo({200, 200});
    pointer.moveTo({210, 200});
    pointer.whenCarriedOut(tell);
    EXPECT_EQ(told.size(), 1u) << "not before the answers";
    scheduler.runFor(1000);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));

    worker.latency = 1'000'000'000;
    pointer.moveTo({300, 300});
    pointer.whenCarriedOut(tell);
    scheduler.runFor(1000);
    pointer.moveTo({310, 300});
    pointer.whenCarriedOut(tell);
    EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
}

} // namespace
} // namespace kestrova
