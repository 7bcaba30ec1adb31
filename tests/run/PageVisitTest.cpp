// Browsing like a person on the engine: each page from the list is scrolled and read, and left by
// a link of its own site clicked at the end of a pointer path, until the next site change.
#include "EngineFixture.h"
#include "fakes/FakeHold.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {
namespace {

using test::EngineFixture;

PageLink Link(std::string href, PageBox box, std::string target = {})
{
    PageLink link;
    link.rawHref = href;
    link.href = std::move(href);
    link.target = std::move(target);
    link.box = box;
    link.visible = true;
    return link;
}

// What no reader may ever click: another site, a script, mail, a new window, a way out.
std::vector<PageLink> ForbiddenLinks(const std::string& page = "http://site.test/")
{
    return {
        Link("http://elsewhere.test/page", {10, 10, 120, 20}),
        Link("javascript:void(0)", {10, 40, 120, 20}),
        Link("mailto:someone@site.test", {10, 70, 120, 20}),
        Link("http://site.test/popup", {10, 100, 120, 20}, "_blank"),
        Link("http://site.test/logout", {10, 130, 120, 20}),
        Link(page + "#top", {10, 160, 120, 20}),
    };
}

struct CallAt {
    std::int64_t ms; // after kStart
    std::string call;
};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

std::pair<int, int> PointOf(const std::string& call)
{
    const auto space = call.find(' ');
    const auto comma = call.find(',');
    return {std::stoi(call.substr(space + 1, comma - space - 1)), std::stoi(call.substr(comma + 1))};
}

bool Inside(std::pair<int, int> p, const PageBox& box)
{
    return p.first >= box.x && p.first < box.x + box.width && p.second >= box.y && p.second < box.y + box.height;
}

struct BrowsingLikeAPerson : EngineFixture {
    static constexpr PageBox kNextBox{300, 500, 90, 24};
    static constexpr PageBox kBackBox{640, 120, 60, 18};

    BrowsingLikeAPerson()
    {
        controls.setCheck("chkLikeAPerson", 1);
        controls.setText("txtDwell", "2");
        controls.setText("txtTimeIntervalWeb", "120"); // one page from the list in the first minute
        controls.setText("txtTimeIntervalCursor", "120");
        PageView page{"http://site.test/", {1000, 800}, ForbiddenLinks()};
        page.links.push_back(Link("http://site.test/next", kNextBox));
        PageView next{"http://site.test/next", {1000, 800}, ForbiddenLinks("http://site.test/next")};
        next.links.push_back(Link("http://site.test/", kBackBox));
        browser.views = {page, next};
        browser.onCall = [this](const std::string& call) {
            timed.push_back({clock.milliseconds() - kStart, call});
            if (StartsWith(call, "navigate "))
                siteTimes.push_back(clock.milliseconds() - kStart);
        };
    }

    std::vector<CallAt> calls(const std::string& prefix) const
    {
        std::vector<CallAt> found;
        for (const CallAt& c : timed)
            if (StartsWith(c.call, prefix))
                found.push_back(c);
        return found;
    }

    std::vector<CallAt> timed;
};

TEST_F(BrowsingLikeAPerson, ScrollsThenFollowsTheOneFollowableLinkAlongAPathThatEndsInsideIt)
{
    engine.Start();
    runTo(40);

    const auto wheels = calls("wheel ");
    const auto reads = calls("read");
    const auto presses = calls("press ");
    ASSERT_FALSE(wheels.empty());
    ASSERT_FALSE(reads.empty());
    ASSERT_FALSE(presses.empty()) << "a link was followed";
    EXPECT_LT(wheels.front().ms, reads.front().ms) << "the page is scrolled before it is read for a link";
    EXPECT_GE(reads.front().ms, siteTimes.front() + 1000) << "the time on a page is at least a second";

    ASSERT_GE(presses.size(), 2u);
    bool toNext = true; // the pages' links lead back and forth
    for (std::size_t i = 0; i < timed.size(); ++i) {
        if (!StartsWith(timed[i].call, "press "))
            continue;
        ASSERT_GE(i, 5u);
        for (std::size_t back = 1; back <= 5; ++back)
            ASSERT_TRUE(StartsWith(timed[i - back].call, "move ")) << "a path of many steps";
        EXPECT_TRUE(Inside(PointOf(timed[i].call), toNext ? kNextBox : kBackBox)) << timed[i].call;
        toNext = !toNext;
        EXPECT_EQ(PointOf(timed[i].call), PointOf(timed[i - 1].call));
        ASSERT_LT(i + 1, timed.size());
        EXPECT_EQ(timed[i + 1].call, "release " + timed[i].call.substr(6));
    }
    const auto links = observer.starting("link ");
    ASSERT_EQ(links.size(), presses.size());
    EXPECT_EQ(links[0], "link http://site.test/next");
    EXPECT_EQ(links[1], "link http://site.test/");
    EXPECT_FALSE(observer.starting("scrolled ").empty());
    EXPECT_EQ(navigations(), 1) << "following a link is no site change";
    EXPECT_EQ(observer.shown().back(), links.back());
}

TEST_F(BrowsingLikeAPerson, APathStartsWhereTheLastOneEndedAndItsStepsComeAtTheirTimes)
{
    engine.Start();
    runTo(60);
    std::vector<std::pair<int, int>> starts;
    std::vector<std::pair<int, int>> ends;
    for (std::size_t i = 0; i < timed.size(); ++i) {
        if (StartsWith(timed[i].call, "move ") && (i == 0 || !StartsWith(timed[i - 1].call, "move ")))
            starts.push_back(PointOf(timed[i].call));
        if (StartsWith(timed[i].call, "press "))
            ends.push_back(PointOf(timed[i].call));
        if (i > 0 && StartsWith(timed[i].call, "move ") && StartsWith(timed[i - 1].call, "move ")) {
            const std::int64_t gap = timed[i].ms - timed[i - 1].ms;
            EXPECT_GE(gap, 8) << "the steps come at their times, not all at once";
        }
    }
    ASSERT_GE(ends.size(), 2u);
    for (std::size_t i = 1; i < ends.size(); ++i)
        EXPECT_NE(starts[i], ends[i - 1]) << "a path's first step leaves the point where the last one clicked";
    EXPECT_NE(starts[1], starts[0]) << "no two paths alike";
}

TEST_F(BrowsingLikeAPerson, APageWithNoLinkToFollowIsOnlyReadAndScrolled)
{
    browser.views = {PageView{"http://site.test/", {1000, 800}, ForbiddenLinks()}};
    engine.Start();
    runTo(40);
    EXPECT_FALSE(calls("read").empty());
    EXPECT_TRUE(calls("move ").empty());
    EXPECT_TRUE(calls("press ").empty());
    EXPECT_TRUE(observer.starting("link ").empty());
    const auto wheels = calls("wheel ");
    ASSERT_FALSE(wheels.empty());
    EXPECT_GT(wheels.back().ms, calls("read").back().ms) << "the reading goes on";
}

// A banner over every link at the first reading (a cookie notice, say) keeps no link from being
// followed for good: the page is read again after another time on it.
TEST_F(BrowsingLikeAPerson, APageWhoseLinksWereAllCoveredIsReadAgainAndItsLinkFollowed)
{
    PageLink covered = Link("http://site.test/next", {200, 300, 80, 20});
    covered.hit = LinkHit::Covered;
    const PageLink shown = Link("http://site.test/next", {200, 300, 80, 20});
    browser.views = {PageView{"http://site.test/", {1000, 800}, {covered}},
                     PageView{"http://site.test/", {1000, 800}, {shown}}};
    controls.setText("txtDwell", "1");
    engine.Start();
    runTo(60);
    ASSERT_GE(calls("read").size(), 2u);
    const auto presses = calls("press ");
    ASSERT_FALSE(presses.empty()) << "the link, uncovered at the second reading, is followed";
    EXPECT_GT(presses.front().ms, calls("read")[1].ms);
    EXPECT_TRUE(Inside(PointOf(presses.front().call), shown.box)) << presses.front().call;
}

TEST_F(BrowsingLikeAPerson, ALinkBelowTheViewportIsWheeledIntoViewAndReadAgainBeforeThePath)
{
    PageView below{"http://site.test/", {1000, 800}, {Link("http://site.test/far", {200, 1900, 80, 20})}};
    PageView scrolled{"http://site.test/", {1000, 800}, {Link("http://site.test/far", {200, 390, 80, 20})}};
    browser.views = {below, scrolled};
    controls.setText("txtDwell", "1");
    engine.Start();
    runTo(30);

    const auto firstRead = std::find_if(timed.begin(), timed.end(), [](const CallAt& c) { return c.call == "read"; });
    ASSERT_NE(firstRead, timed.end());
    ASSERT_LT(std::next(firstRead, 2) - timed.begin(), static_cast<std::ptrdiff_t>(timed.size()));
    const std::string wheel = std::next(firstRead)->call;
    ASSERT_TRUE(StartsWith(wheel, "wheel ")) << wheel;
    EXPECT_EQ(wheel.substr(wheel.rfind(' ') + 1), "1510") << "the link to the middle of the viewport";
    EXPECT_EQ(std::next(firstRead, 2)->call, "read");
    const auto presses = calls("press ");
    ASSERT_FALSE(presses.empty());
    EXPECT_TRUE(Inside(PointOf(presses.front().call), {200, 390, 80, 20})) << presses.front().call;
}

TEST_F(BrowsingLikeAPerson, ASiteChangeFromTheListEndsTheVisitAndStartsANewOne)
{
    controls.setText("txtTimeIntervalWeb", "3");
    controls.setText("txtDwell", "1");
    engine.Start();
    runTo(45);
    ASSERT_GE(siteTimes.size(), 10u);
    for (const std::int64_t shown : siteTimes) {
        for (const CallAt& c : timed) {
            if (c.ms > shown && c.ms < shown + PageVisit::kSettleMs && c.call.find("navigate") == std::string::npos)
                ADD_FAILURE() << "the visit to the page before went on: " << c.call << " at " << c.ms;
        }
    }
    EXPECT_FALSE(calls("press ").empty());
}

TEST_F(BrowsingLikeAPerson, StopAndExitDropTheVisitsStepsAtOnce)
{
    engine.Start();
    runTo(4);
    ASSERT_FALSE(calls("wheel ").empty());
    engine.Stop();
    const std::size_t stopped = timed.size();
    runTo(60);
    EXPECT_EQ(timed.size(), stopped);

    engine.Start();
    runTo(70);
    ASSERT_GT(timed.size(), stopped);
    engine.Exit();
    const std::size_t exited = timed.size();
    runTo(120);
    EXPECT_EQ(timed.size(), exited);
}

TEST_F(BrowsingLikeAPerson, WithTheSwitchOffNoPageIsScrolledReadOrClicked)
{
    controls.setCheck("chkLikeAPerson", 0);
    controls.setText("txtTimeIntervalWeb", "3");
    engine.Start();
    runTo(60);
    EXPECT_GE(navigations(), 10);
    EXPECT_TRUE(calls("wheel").empty());
    EXPECT_TRUE(calls("read").empty());
    EXPECT_TRUE(calls("viewport").empty());
    EXPECT_TRUE(calls("move").empty());
    EXPECT_TRUE(calls("press").empty());
}

TEST_F(BrowsingLikeAPerson, AFailedStepIsSkippedWithOneLineAndTheReadingGoesOn)
{
    browser.failingCall = "read";
    engine.Start();
    runTo(30);
    const auto reads = calls("read");
    ASSERT_GE(reads.size(), 2u) << "read again after a new time on the page";
    EXPECT_EQ(observer.starting("skipped page step").size(), reads.size());
    EXPECT_TRUE(engine.SurfActive() == Engine::kSet);
}

TEST_F(BrowsingLikeAPerson, ABrowserGoneDuringTheReadingEndsTheProgramAsASiteChangeWould)
{
    engine.Start();
    runTo(2.5);
    ASSERT_EQ(navigations(), 1);
    browser.failFrom = static_cast<int>(browser.calls.size());
    runTo(20);
    EXPECT_EQ(windows.ended, 1);
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].title, "Chromium Turned Off");
    EXPECT_EQ(engine.AppActive(), Engine::kClear);
}

TEST_F(BrowsingLikeAPerson, AnUnusableTimeOnAPageIsMarkedAndThePageIsNotRead)
{
    controls.setText("txtDwell", "0");
    engine.Start();
    runTo(20);
    EXPECT_EQ(navigations(), 1);
    ASSERT_FALSE(controls.unusable.empty());
    EXPECT_EQ(controls.unusable.front().rfind("txtDwell: Seconds on a Page: \"0\" is too small", 0), 0u)
        << controls.unusable.front();
    EXPECT_TRUE(calls("wheel").empty());
}

TEST_F(BrowsingLikeAPerson, WhileThePersonUsesTheComputerTheReadingWaitsForThem)
{
    engine.Start();
    runTo(2.5);
    const std::size_t before = timed.size();
    // Touched again and again from 2.5 s to 20 s: nothing new begins meanwhile.
    for (double t = 2.5; t < 20; t += 1)
        at(t, [this] { activity.touch(); });
    runTo(22.4);
    for (std::size_t i = before; i < timed.size(); ++i)
        EXPECT_TRUE(StartsWith(timed[i].call, "move ") || StartsWith(timed[i].call, "press ")
                    || StartsWith(timed[i].call, "release "))
            << "only a path already under way goes on: " << timed[i].call << " at " << timed[i].ms;
    runTo(40);
    EXPECT_GT(timed.size(), before);
}

TEST_F(BrowsingLikeAPerson, WhileAHoldAppliesTheReadingWaitsForItToLetGo)
{
    test::FakeHold battery("on battery");
    engine.SetHolds({&battery});
    engine.Start();
    runTo(2.5);
    const std::size_t before = timed.size();
    battery.set(true);
    runTo(22.4);
    for (std::size_t i = before; i < timed.size(); ++i)
        EXPECT_TRUE(StartsWith(timed[i].call, "move ") || StartsWith(timed[i].call, "press ")
                    || StartsWith(timed[i].call, "release "))
            << "only a path already under way goes on: " << timed[i].call << " at " << timed[i].ms;
    const std::size_t held = timed.size();
    battery.set(false);
    runTo(40);
    EXPECT_GT(timed.size(), held);
    engine.SetHolds({});
}

std::size_t SkippedSteps(const test::RecordingObserver& observer, const std::string& why)
{
    const auto skipped = observer.starting("skipped page step");
    return static_cast<std::size_t>(std::count_if(skipped.begin(), skipped.end(), [&](const std::string& line) {
        return line.find(why) != std::string::npos;
    }));
}

// The browser, not the reading, says where a press led: only a page it committed is a link line.
TEST_F(BrowsingLikeAPerson, APressIsALinkLineOnlyWhenTheBrowserCommittedItsPage)
{
    int presses = 0;
    browser.pressed = [&presses](const PageLink& link) {
        switch (presses++ % 3) {
        case 0: return LinkPress{false, {}, "the press led nowhere"};
        case 1: return LinkPress{false, {}, "the link to \"" + link.href + "\" has changed its address"};
        default: return LinkPress{true, link.href + "?redirected", {}};
        }
    };
    engine.Start();
    runTo(60);
    ASSERT_GE(presses, 3);
    const auto links = observer.starting("link ");
    EXPECT_EQ(links.size(), static_cast<std::size_t>(presses / 3));
    EXPECT_EQ(links.front(), "link http://site.test/next?redirected") << "the address that committed";
    EXPECT_EQ(SkippedSteps(observer, "the press led nowhere"), static_cast<std::size_t>((presses + 2) / 3));
    EXPECT_EQ(SkippedSteps(observer, "has changed its address"), static_cast<std::size_t>((presses + 1) / 3));
    EXPECT_EQ(observer.shown().back(), links.back());
}

// A link that the reading found covered is never aimed at; an uncovered one is aimed at where the
// reading found it hit, not anywhere in its box.
TEST_F(BrowsingLikeAPerson, ALinkIsAimedWhereTheReadingHitItAndNeverWhenCovered)
{
    PageLink covered = Link("http://site.test/covered", {10, 300, 400, 40});
    covered.hit = LinkHit::Covered;
    PageLink partly = Link("http://site.test/partly", {500, 300, 300, 60});
    partly.hit = LinkHit::Hit;
    partly.hitBox = {700, 340, 20, 10};
    browser.views = {PageView{"http://site.test/", {1000, 800}, {covered, partly}}};
    engine.Start();
    runTo(60);
    const auto presses = calls("press ");
    ASSERT_FALSE(presses.empty());
    for (const CallAt& press : presses)
        EXPECT_TRUE(Inside(PointOf(press.call), partly.hitBox)) << press.call;
}

TEST_F(BrowsingLikeAPerson, ALinkCoveredOnceScrolledIntoViewIsSkippedWithItsReason)
{
    PageLink below = Link("http://site.test/far", {200, 1900, 80, 20});
    PageLink scrolled = Link("http://site.test/far", {200, 390, 80, 20});
    scrolled.hit = LinkHit::Covered;
    browser.views = {PageView{"http://site.test/", {1000, 800}, {below}}, PageView{"http://site.test/", {1000, 800}, {scrolled}}};
    controls.setText("txtDwell", "1");
    engine.Start();
    runTo(20);
    EXPECT_TRUE(calls("press ").empty());
    EXPECT_GE(SkippedSteps(observer, "is covered by another element"), 1u);
}

// The visit keeps to its site: a page of another origin is never read for links, and is left.
TEST_F(BrowsingLikeAPerson, APageOfAnotherSiteIsLeftAndEndsTheVisit)
{
    PageView page{"http://site.test/", {1000, 800}, {Link("http://site.test/next", kNextBox)}};
    PageView elsewhere{"http://elsewhere.test/landing", {1000, 800}, {Link("http://elsewhere.test/more", kNextBox)}};
    browser.views = {page, elsewhere};
    engine.Start();
    runTo(60);
    const auto links = observer.starting("link ");
    ASSERT_EQ(links.size(), 1u) << "nothing followed on the other site";
    const auto back = calls("back");
    ASSERT_EQ(back.size(), 1u);
    const auto left = std::find_if(timed.begin(), timed.end(), [](const CallAt& c) { return c.call == "back"; });
    EXPECT_TRUE(std::none_of(left, timed.end(), [](const CallAt& c) { return c.call == "read" || StartsWith(c.call, "wheel "); }))
        << "nothing read or scrolled after it";
    EXPECT_EQ(calls("press ").size(), 1u);
    EXPECT_EQ(SkippedSteps(observer, "\"http://elsewhere.test/landing\" is on another site"), 1u);
}

// The list's own address may send the browser on to another origin, as a site's front door does:
// the visit keeps to where it led.
TEST_F(BrowsingLikeAPerson, AListAddressThatLeadsToAnotherOriginIsReadThere)
{
    PageView landed{"https://www.site.test/", {1000, 800}, {Link("https://www.site.test/next", kNextBox)}};
    PageView next{"https://www.site.test/next", {1000, 800}, {Link("https://www.site.test/", kBackBox)}};
    browser.views = {landed, next};
    engine.Start();
    runTo(60);
    EXPECT_GE(observer.starting("link ").size(), 2u);
    EXPECT_TRUE(calls("back").empty());
}

// The cursor moves and the link paths share the page's pointer: their moves never interleave.
TEST_F(BrowsingLikeAPerson, OnTheSharedPagePointerACursorPathAndALinksPathNeverInterleave)
{
    engine.SetPagePointerShared(true);
    controls.setText("txtTimeIntervalCursor", "1");
    controls.setCheck("chkAdvMouseClicks", 1); // every cursor move is a path
    controls.setText("txtDwell", "1");
    std::vector<std::int64_t> cursorMoves;
    engine.Start();
    runTo(120);
    for (const std::int64_t t : pointer.moveTimes)
        cursorMoves.push_back(t);
    ASSERT_GT(cursorMoves.size(), 1000u);

    // Each link's path: from its first move to its release.
    std::vector<std::pair<std::int64_t, std::int64_t>> linkPaths;
    for (std::size_t i = 0; i < timed.size(); ++i) {
        if (StartsWith(timed[i].call, "move ") && (i == 0 || !StartsWith(timed[i - 1].call, "move ")))
            linkPaths.push_back({timed[i].ms, -1});
        if (StartsWith(timed[i].call, "release ") && !linkPaths.empty())
            linkPaths.back().second = timed[i].ms;
    }
    ASSERT_GE(linkPaths.size(), 3u);
    for (const auto& [from, to] : linkPaths) {
        ASSERT_GE(to, from);
        for (const std::int64_t t : cursorMoves)
            EXPECT_FALSE(t >= from && t < to) << "a cursor move at " << t << " inside a link's path " << from << "-" << to;
    }
}

} // namespace
} // namespace kestrova
