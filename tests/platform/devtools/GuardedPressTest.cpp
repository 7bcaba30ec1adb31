// A link's press on a real headless Chromium over its pipe, against pages that try to send the
// press elsewhere: the browser, not the page, decides what the press may load, and says what
// committed. Each trick is asserted on what the site's servers received.
#include "LoopbackServer.h"

#include "platform/browser/BrowserChoice.h"
#include "platform/devtools/DevToolsBrowser.h"
#include "platform/process/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <unistd.h>

using namespace kestrova;
using namespace std::chrono_literals;

namespace {

// Each link a block of its own, well apart, so that a press at its middle lands on it alone.
constexpr const char* kBlock = R"(style="display:block;width:300px;height:40px;margin:10px;background:#ddd")";

std::string Anchor(const std::string& href, const std::string& attributes = {})
{
    return "<a href=\"" + href + "\" " + kBlock + " " + attributes + ">link</a>";
}

class GuardedPressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto chosen = ChooseBrowser(SystemBrowserSearch());
        ASSERT_TRUE(chosen && chosen->family == BrowserFamily::Chromium) << "the tests drive Chromium";
        browser.emplace(*chosen, ::geteuid() == 0, /*headless=*/true);
        browser->create();
    }
    void TearDown() override
    {
        if (browser)
            browser->terminate();
    }

    // Shows `html` at /page of the site and reads it once its script has run.
    PageView show(const std::string& html)
    {
        site.setPage("/page", "<!doctype html><body style=\"margin:0\">" + html
                                  + "<script>fetch('/ready')</script></body>");
        browser->navigate(site.url("/page"));
        EXPECT_TRUE(site.waitFor("/ready", 30s));
        return browser->readPage();
    }

    // The link to `href` in `view`, pressed where the reading found it hit (its box's middle when
    // it was not hit).
    LinkPress press(const PageView& view, const std::string& href)
    {
        const auto link = std::find_if(view.links.begin(), view.links.end(),
                                       [&](const PageLink& l) { return l.href == site.url(href); });
        EXPECT_NE(link, view.links.end()) << href;
        if (link == view.links.end())
            return {};
        const PageBox& at = link->hit == LinkHit::Hit ? link->hitBox : link->box;
        const auto x = static_cast<std::int32_t>(at.x + at.width / 2);
        const auto y = static_cast<std::int32_t>(at.y + at.height / 2);
        browser->pagePointer(PageInput::Move, x, y);
        return browser->followLink(*link, x, y);
    }

    // Whether any request after the page's own names one of `paths`.
    static bool Received(const test::LoopbackServer& server, const std::string& path)
    {
        const auto requests = server.requests();
        return std::any_of(requests.begin(), requests.end(), [&](const std::string& r) {
            return r.substr(r.find(' ') + 1).rfind(path, 0) == 0;
        });
    }

    test::LoopbackServer site;
    test::LoopbackServer elsewhere;
    std::optional<DevToolsBrowser> browser;
};

TEST_F(GuardedPressTest, APlainLinkIsFollowedAndTheNextReadingIsOfItsPage)
{
    const PageView view = show(Anchor("/next"));
    const LinkPress pressed = press(view, "/next");
    EXPECT_TRUE(pressed.followed) << pressed.why;
    EXPECT_EQ(pressed.address, site.url("/next"));
    EXPECT_TRUE(Received(site, "/next"));
    EXPECT_EQ(browser->readPage().address, site.url("/next")) << "never a reading of the page before";
}

// Each page tries to make the press load something other than its link's own page. None of it
// may leave the browser, and none of it is reported as followed.
TEST_F(GuardedPressTest, APageNeverSendsThePressElsewhere)
{
    elsewhere.setPage("/landing", "<p>another site");
    site.setRedirect("/jump", elsewhere.url("/landing"));
    const std::string other = elsewhere.url("/taken");
    struct Trick {
        const char* name;
        std::string html;
        std::string link;
        std::vector<std::string> forbidden; // on the site, and on the other server
        const char* why;
    };
    const Trick tricks[] = {
        {"address changed on mouseover", Anchor("/good", "onmouseover=\"this.href='/account/delete'\""), "/good",
         {"/account/delete", "/good"}, "has changed its address"},
        {"address changed on mousedown", Anchor("/good", "onmousedown=\"this.href='" + other + "'\""), "/good",
         {"/good", "/taken"}, "led to another address"},
        {"address changed on mousedown to a way out", Anchor("/good", "onmousedown=\"this.href='/logout'\""), "/good",
         {"/logout", "/good"}, "led to another address"},
        {"a form posted from onclick",
         "<form id=f method=post action=/submit><input name=q value=1></form>"
             + Anchor("/good", "onclick=\"event.preventDefault(); document.getElementById('f').submit()\""),
         "/good", {"/submit"}, "sent a form"},
        {"a script's location change from onclick",
         Anchor("/good", "onclick=\"event.preventDefault(); location.href='/account/delete'\""), "/good",
         {"/account/delete", "/good"}, "led to another address"},
        {"a window opened from onclick", Anchor("/good", "onclick=\"event.preventDefault(); window.open('/popup')\""),
         "/good", {"/popup"}, "opened a window"},
        {"a redirect to another site", Anchor("/jump"), "/jump", {"/landing"}, "to another site"},
        {"a link under a full-page banner",
         Anchor("/good") + "<div style=\"position:fixed;inset:0;background:rgba(0,0,0,.5)\">cookies?</div>", "/good",
         {"/good"}, "covered by another element"},
    };
    for (const Trick& trick : tricks) {
        SCOPED_TRACE(trick.name);
        const PageView view = show(trick.html);
        const LinkPress pressed = press(view, trick.link);
        EXPECT_FALSE(pressed.followed) << pressed.address;
        EXPECT_NE(pressed.why.find(trick.why), std::string::npos) << pressed.why;
        std::this_thread::sleep_for(500ms); // anything that got through would have arrived by now
        for (const std::string& path : trick.forbidden) {
            EXPECT_FALSE(Received(site, path) && path != trick.link) << path;
            EXPECT_FALSE(Received(elsewhere, path)) << path;
        }
        EXPECT_EQ(browser->readPage().address, site.url("/page")) << "the window keeps its page";
        EXPECT_EQ(browser->pageCount(), 1u) << "no window stays open";
    }
    EXPECT_FALSE(Received(site, "/good"));
    EXPECT_TRUE(elsewhere.requests().empty()) << ::testing::PrintToString(elsewhere.requests());
}

// A page with no doctype measures its root by the whole document: the reading still sees the
// viewport, and a link far below it as out of view, not as covered.
TEST_F(GuardedPressTest, AQuirksModePageIsReadForItsViewportNotItsWholeHeight)
{
    site.setPage("/quirks", "<body style=\"margin:0\"><p style=\"height:5000px\">tall</p>" + Anchor("/far")
                                + "<script>fetch('/ready-quirks')</script></body>");
    browser->navigate(site.url("/quirks"));
    ASSERT_TRUE(site.waitFor("/ready-quirks", 30s));
    const PageView view = browser->readPage();
    EXPECT_LT(view.viewport.height, 5000);
    ASSERT_EQ(view.links.size(), 1u);
    EXPECT_EQ(view.links[0].hit, LinkHit::NotInView);
}

TEST_F(GuardedPressTest, ARedirectWithinTheSiteIsFollowedToWhereItCommitted)
{
    site.setRedirect("/hop", "/landed");
    const LinkPress pressed = press(show(Anchor("/hop")), "/hop");
    EXPECT_TRUE(pressed.followed) << pressed.why;
    EXPECT_EQ(pressed.address, site.url("/landed"));
}

// A link half under another element is pressed where it shows; whatever the reading makes of a
// link of one pixel, a press is reported as followed only when its page was asked for.
TEST_F(GuardedPressTest, APressLandsWhereTheLinkShowsAndIsFollowedOnlyWhenItsPageWasAskedFor)
{
    const std::string html = "<a href=\"/tiny\" style=\"display:block;width:1px;height:1px;overflow:hidden\">.</a>"
                             "<div style=\"position:relative\">" + Anchor("/half")
                             + "<div style=\"position:absolute;left:0;top:0;width:200px;height:60px;background:#000\"></div>"
                               "</div>";
    for (const char* href : {"/tiny", "/half"}) {
        SCOPED_TRACE(href);
        const LinkPress pressed = press(show(html), href);
        EXPECT_EQ(pressed.followed, WaitUntil(2s, 100ms, [&] { return Received(site, href); })) << pressed.why;
        if (std::string(href) == "/half") {
            EXPECT_TRUE(pressed.followed) << pressed.why;
        }
    }
}

} // namespace
