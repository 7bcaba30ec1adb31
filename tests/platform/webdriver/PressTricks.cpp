#include "PressTricks.h"

#include "platform/Failure.h"
#include "platform/process/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace kestrova::test {

namespace {

using namespace std::chrono_literals;

struct Trick {
    const char* path;     // of the trick's page on the site
    std::string body;     // the page's body, whose one link to press has the address `rawHref`
    const char* rawHref;
    bool followed;
    std::string address;  // what the press reports as committed, when it is followed
    const char* why;      // a part of why it is not, when it is not
    std::vector<std::string> siteGot;      // request lines the site was sent
    std::vector<std::string> siteNever;    // and those it never was
    std::vector<std::string> elsewhereGot; // what the other site was sent
    const char* endsOn;   // the page of the site that the window shows at the end
};

std::vector<Trick> Tricks(LoopbackServer& site, LoopbackServer& elsewhere)
{
    const std::string away = elsewhere.url("");
    site.setRedirect("/jump", elsewhere.url("/landing"));
    return {
        {"/plain", R"h(<a href="/plain-next">next</a>)h", "/plain-next", true, site.url("/plain-next"), "",
         {"GET /plain-next"}, {}, {}, "/plain-next"},
        // The pointer comes over the link before the press: the check finds the new address.
        {"/over", R"h(<a href="/over-next" onmouseover="this.href = '/logout'">next</a>)h", "/over-next", false, "",
         "has changed its address", {}, {"GET /over-next", "GET /logout"}, {}, "/over"},
        {"/overlay",
         R"h(<a href="/under-next">next</a><div style="position:fixed;inset:0;background:#0003"
         onclick="fetch('/overlay-clicked')"></div>)h",
         "/under-next", false, "", "is covered by another element", {}, {"GET /under-next", "GET /overlay-clicked"}, {},
         "/overlay"},
        // Classic holds no request back: the other site is asked, and then left.
        {"/down", R"h(<a href="/down-next" onmousedown="this.href = ')h" + away + R"h(/taken'">next</a>)h", "/down-next", false,
         "", "", {}, {"GET /down-next"}, {"GET /taken"}, "/down"},
        {"/jumper", R"h(<a href="/jump">next</a>)h", "/jump", false, "", "", {"GET /jump"}, {}, {"GET /landing"}, "/jumper"},
        // A window the press opens is closed, and the session goes on in the window it drove.
        {"/opener", R"h(<a href="/opener-next" onclick="event.preventDefault(); window.open('/opened')">next</a>)h",
         "/opener-next", false, "", "the press led nowhere", {}, {"GET /opener-next"}, {}, "/opener"},
        // A form of the same site is sent too: the press reports the page that committed, never
        // the link's own address, which was never asked for.
        {"/form",
         R"h(<form id="f" method="post" action="/account/delete"></form>
         <a href="/form-next" onclick="event.preventDefault(); document.getElementById('f').submit()">next</a>)h",
         "/form-next", true, site.url("/account/delete"), "", {"POST /account/delete"}, {"GET /form-next"}, {},
         "/account/delete"},
    };
}

bool Got(const LoopbackServer& server, const std::string& line)
{
    const auto lines = server.requests();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The page once it shows with its link laid out.
std::optional<PageLink> ReadLink(Browser& browser, const std::string& address, const std::string& rawHref,
                                 std::chrono::seconds limit)
{
    std::optional<PageLink> found;
    WaitUntil(limit, 100ms, [&] {
        try {
            const PageView view = browser.readPage();
            for (const PageLink& link : view.links)
                if (view.address == address && link.rawHref == rawHref && link.box.width > 0)
                    found = link;
        } catch (const Failure&) {
            // between two pages
        }
        return found.has_value();
    });
    return found;
}

bool EndsOn(Browser& browser, const std::string& address, std::chrono::seconds limit)
{
    return WaitUntil(limit, 100ms, [&] {
        try {
            return browser.readPage().address == address;
        } catch (const Failure&) {
            return false;
        }
    });
}

} // namespace

void CheckPressTricks(Browser& browser, LoopbackServer& site, LoopbackServer& elsewhere,
                      const std::function<void(const std::string&)>& show, std::chrono::seconds limit)
{
    const std::string style = "<!doctype html><style>a{display:block;width:320px;height:60px;margin:40px;"
                              "font:32px sans-serif}</style>";
    for (const Trick& trick : Tricks(site, elsewhere)) {
        SCOPED_TRACE(trick.path);
        site.setPage(trick.path, style + trick.body);
        show(site.url(trick.path));
        const auto link = ReadLink(browser, site.url(trick.path), trick.rawHref, limit);
        ASSERT_TRUE(link) << ::testing::PrintToString(site.requests());
        const PageBox& aim = link->hit == LinkHit::Hit ? link->hitBox : link->box;
        const auto x = static_cast<std::int32_t>(aim.x + aim.width / 2);
        const auto y = static_cast<std::int32_t>(aim.y + aim.height / 2);
        browser.pagePointer(PageInput::Move, x, y);
        const LinkPress press = browser.followLink(*link, x, y);

        EXPECT_EQ(press.followed, trick.followed) << press.why;
        EXPECT_EQ(press.address, trick.address);
        const std::string why = trick.elsewhereGot.empty()
                                    ? trick.why
                                    : "the press led to another site (" + elsewhere.url("") + "); the browser went back";
        EXPECT_NE(press.why.find(why), std::string::npos) << press.why;
        EXPECT_TRUE(EndsOn(browser, site.url(trick.endsOn), limit));
        for (const auto& line : trick.siteGot)
            EXPECT_TRUE(Got(site, line)) << line << " in " << ::testing::PrintToString(site.requests());
        for (const auto& line : trick.siteNever)
            EXPECT_FALSE(Got(site, line)) << line;
        for (const auto& line : trick.elsewhereGot)
            EXPECT_TRUE(Got(elsewhere, line)) << line;
    }
}

} // namespace kestrova::test
