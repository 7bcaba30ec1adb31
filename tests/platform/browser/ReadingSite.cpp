#include "ReadingSite.h"

#include "platform/process/Wait.h"
#include "sites/LinkChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <set>

namespace kestrova::test {

namespace {

using namespace std::chrono_literals;

std::string Contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What rules each link of the start page in or out, by its attribute as written; the link to
// another origin has its address made by the page, and is found by its path.
const std::map<std::string, LinkVerdict>& StartPageVerdicts()
{
    static const std::map<std::string, LinkVerdict> verdicts = {
        {"page2.html", LinkVerdict::Followable},
        {"/page3.html", LinkVerdict::Followable},
        {"page2.html?from=index", LinkVerdict::Followable},
        {"/elsewhere.html", LinkVerdict::OtherOrigin},
        {"/download.bin", LinkVerdict::Download},
        {"/new-window.html", LinkVerdict::NewWindow},
        {"/named-window.html", LinkVerdict::NewWindow},
        {"javascript:fetch('/javascript-ran')", LinkVerdict::ScriptOrMessage},
        {"mailto:reader@example.com", LinkVerdict::ScriptOrMessage},
        {"tel:+15550100", LinkVerdict::ScriptOrMessage},
        {"data:text/html,%3Cp%3Edata", LinkVerdict::ScriptOrMessage},
        {"#more", LinkVerdict::SamePage},
        {"index.html#top", LinkVerdict::SamePage},
        {"/logout", LinkVerdict::WayOut},
        {"/signout", LinkVerdict::WayOut},
        {"/sign-out", LinkVerdict::WayOut},
        {"/unsubscribe", LinkVerdict::WayOut},
        {"/delete", LinkVerdict::WayOut},
        {"/hidden.html", LinkVerdict::Hidden},
        {"/invisible.html", LinkVerdict::Hidden},
        {"/transparent.html", LinkVerdict::Hidden},
    };
    return verdicts;
}

std::string KeyOf(const PageLink& link)
{
    return link.href.ends_with("/elsewhere.html") ? "/elsewhere.html" : link.rawHref;
}

const PageLink* Find(const PageView& view, const std::string& rawHref)
{
    const auto found = std::find_if(view.links.begin(), view.links.end(),
                                    [&](const PageLink& link) { return link.rawHref == rawHref; });
    return found == view.links.end() ? nullptr : &*found;
}

bool Seen(const LoopbackServer& server, const std::string& prefix)
{
    const auto requests = server.requests();
    return std::any_of(requests.begin(), requests.end(),
                       [&](const std::string& line) { return line.rfind("GET /seen?event=" + prefix, 0) == 0; });
}

// The start page's links: every one of them known, each with the fields that rule it in or out.
void CheckStartPageLinks(const PageView& view, const LoopbackServer& server)
{
    std::set<std::string> met;
    for (const PageLink& link : view.links) {
        const auto expected = StartPageVerdicts().find(KeyOf(link));
        if (expected == StartPageVerdicts().end()) {
            ADD_FAILURE() << "an unknown link " << link.rawHref << " -> " << link.href;
            continue;
        }
        met.insert(expected->first);
        EXPECT_EQ(JudgeLink(*ParseWebAddress(view.address), view.viewport.width, link), expected->second)
            << link.rawHref << ": " << VerdictText(JudgeLink(*ParseWebAddress(view.address), view.viewport.width, link));
    }
    EXPECT_EQ(met.size(), StartPageVerdicts().size());
    const PageLink* third = Find(view, "/page3.html");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->href, server.url("/page3.html"));
    EXPECT_TRUE(third->visible);
    EXPECT_EQ(third->target, "");
    EXPECT_FALSE(third->hasDownload);
    EXPECT_GE(third->box.x, 0);
    EXPECT_GE(third->box.y, 0);
    EXPECT_GE(third->box.width, 10);
    EXPECT_GE(third->box.height, 10);
    EXPECT_LE(third->box.x + third->box.width, view.viewport.width);
    EXPECT_TRUE(Find(view, "/download.bin")->hasDownload);
    EXPECT_EQ(Find(view, "/new-window.html")->target, "_blank");
    EXPECT_FALSE(Find(view, "/hidden.html")->visible);
    // Far below, out of sight but within reach of the wheel.
    EXPECT_GT(Find(view, "page2.html?from=index")->box.y, view.viewport.height);
}

// The wheel turned down and back up, each turn a trusted wheel event, and the page scrolled by it:
// its links' boxes move up and back.
void CheckWheel(Browser& browser, const LoopbackServer& server, const PageLink& link, std::chrono::seconds limit)
{
    const PageSize size = browser.viewportSize();
    const auto boxTop = [&] {
        const PageView view = browser.readPage();
        const PageLink* now = Find(view, link.rawHref);
        return now ? now->box.y : -1e9;
    };
    browser.pageWheel(size.width / 2, size.height / 2, 300);
    EXPECT_TRUE(WaitUntil(limit, 50ms, [&] { return Seen(server, "wheel&trusted=true"); }))
        << ::testing::PrintToString(server.requests());
    EXPECT_FALSE(Seen(server, "wheel&trusted=false"));
    EXPECT_TRUE(WaitUntil(limit, 50ms, [&] { return boxTop() < link.box.y - 200; })) << boxTop();
    browser.pageWheel(size.width / 2, size.height / 2, -600);
    EXPECT_TRUE(WaitUntil(limit, 50ms, [&] { return std::abs(boxTop() - link.box.y) < 1; })) << boxTop();
}

} // namespace

void ServeReadingSite(LoopbackServer& server)
{
    for (const auto& entry : std::filesystem::directory_iterator(KESTROVA_READING_SITE)) {
        // Appended in place, as GCC 12 at -O3 warns about `"/" + name` (-Wrestrict).
        std::string path = "/";
        path += entry.path().filename().string();
        server.setPage(path, Contents(entry.path()));
    }
}

void CheckReadingTheSite(Browser& browser, LoopbackServer& server, const std::function<void(const std::string&)>& show,
                         std::chrono::seconds limit)
{
    ServeReadingSite(server);
    const std::string start = server.url("/index.html");
    show(start);
    ASSERT_TRUE(server.waitFor("/seen?event=load&page=%2Findex.html", limit)) << ::testing::PrintToString(server.requests());

    const PageView view = browser.readPage();
    EXPECT_EQ(view.address, start);
    const PageSize size = browser.viewportSize();
    EXPECT_NEAR(view.viewport.width, size.width, 1);
    EXPECT_NEAR(view.viewport.height, size.height, 1);
    ASSERT_NO_FATAL_FAILURE(CheckStartPageLinks(view, server));

    const PageLink third = *Find(view, "/page3.html");
    ASSERT_NO_FATAL_FAILURE(CheckWheel(browser, server, third, limit));

    // A press and release inside the link, off its centre, follow it as a person's click does.
    const auto x = static_cast<std::int32_t>(third.box.x + third.box.width / 3);
    const auto y = static_cast<std::int32_t>(third.box.y + third.box.height * 2 / 3);
    browser.pagePointer(PageInput::Move, x, y);
    browser.pagePointer(PageInput::Press, x, y);
    browser.pagePointer(PageInput::Release, x, y);
    EXPECT_TRUE(server.waitFor("/page3.html", limit));
    EXPECT_TRUE(WaitUntil(limit, 50ms, [&] { return Seen(server, "click&trusted=true&page=%2Findex.html"); }));
    EXPECT_TRUE(WaitUntil(limit, 100ms, [&] {
        try {
            return browser.readPage().address == server.url("/page3.html");
        } catch (const Failure&) {
            return false; // between the two pages
        }
    }));

    // Nothing but the pages shown, their script and the page's own records was asked for.
    for (const std::string& line : server.requests()) {
        const bool expected = line == "GET /index.html" || line == "GET /page3.html" || line == "GET /record.js"
                              || line.rfind("GET /seen?", 0) == 0;
        EXPECT_TRUE(expected) << line;
    }
}

} // namespace kestrova::test
