/*
 * Checks which links of a page may be followed and how one of them is drawn. JudgeLink compares a
 * link with the parsed page address and the viewport width and gives a verdict; ChooseLink draws
 * among the links whose verdict is Followable and gives nothing when there are none. The cases
 * start from one link that passes and alter it, so a new rule has to let that link through or the
 * tables lose their meaning. ParseWebAddress is also tested on its own for ports, IPv6 hosts and
 * malformed addresses.
 */
#include "sites/LinkChoice.h"
#include "sites/WebAddress.h"

#include "fakes/FakeDice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// The query belongs to the page's identity and the fragment does not: ?edition=us counts as
// another page, #s2 as this one.
constexpr const char* kPage = "https://news.example.org/world/today.html?edition=eu#top";
// Limits the horizontal position alone: a box starting at x 1200 is out of reach, while one at y
// 5000 can be scrolled to.
constexpr double kViewportWidth = 1200;

// A link a person could follow, in view; each case below changes one thing of it.
PageLink Followable(std::string href = "https://news.example.org/world/tomorrow.html")
{
    PageLink link;
    // rawHref is the address as written and href the resolved one; cases that pass another href
    // leave this relative text in place, so their verdict comes from href.
    link.rawHref = "/world/tomorrow.html";
    link.href = std::move(href);
    // x, y, width and height, in that order; the boxes in the cases below follow it.
    link.box = {100, 200, 120, 18};
    link.visible = true;
    return link;
}

LinkVerdict Judge(const PageLink& link)
{
    // value() throws if kPage stops being a readable web address, which ends the test at its first
    // case.
    return JudgeLink(ParseWebAddress(kPage).value(), kViewportWidth, link);
}

struct LinkCase {
    const char* what;
    PageLink link;
    LinkVerdict verdict;
};

// Takes the link by value, so the change touches a copy and the result can go straight into a
// table row.
PageLink With(PageLink link, auto change)
{
    change(link);
    return link;
}

// Some cases worked out: a box at -9999 and 120 wide ends at -9879, left of the page edge; port
// 99999 is above the highest port, 65535; %2D is a hyphen, so sign%2Dout reads as sign-out.
// Comparisons with NaN are false, so the NAN box would pass a plain test for being too small.
TEST(LinkChoice, EachRuleAloneRulesALinkOut)
{
    using V = LinkVerdict;
    // Changes the written address alone; href stays a followable https address, so the verdict has
    // to come from rawHref.
    const auto raw = [](const char* text) { return [=](PageLink& l) { l.rawHref = text; }; };
    const auto box = [](PageBox b) { return [=](PageLink& l) { l.box = b; }; };
    const LinkCase cases[] = {
        {"javascript: as written", With(Followable(), raw("javascript:void(0)")), V::ScriptOrMessage},
        {"script with a tab and capitals", With(Followable(), raw(" Java\tScript:go()")), V::ScriptOrMessage},
        {"mailto: resolved", Followable("mailto:desk@news.example.org"), V::ScriptOrMessage},
        {"tel:", With(Followable(), raw("tel:+4412345")), V::ScriptOrMessage},
        {"data:", Followable("data:text/html,<p>hi"), V::ScriptOrMessage},
        {"ftp", Followable("ftp://news.example.org/world/"), V::NotAWebAddress},
        {"relative, unresolved", Followable("/world/tomorrow.html"), V::NotAWebAddress},
        {"space in the address", Followable("https://news.example.org/a b"), V::NotAWebAddress},
        {"bad port", Followable("https://news.example.org:99999/a"), V::NotAWebAddress},
        {"empty host", Followable("https:///world/a"), V::NotAWebAddress},
        {"plain http", Followable("http://news.example.org/world/tomorrow.html"), V::OtherOrigin},
        {"another port", Followable("https://news.example.org:8443/world/tomorrow.html"), V::OtherOrigin},
        {"a sub-domain", Followable("https://www.news.example.org/world/"), V::OtherOrigin},
        {"another site", Followable("https://example.com/"), V::OtherOrigin},
        {"fragment of this page", Followable("https://news.example.org/world/today.html?edition=eu#s2"),
         V::SamePage},
        {"this page itself", Followable("https://NEWS.example.org:443/world/today.html?edition=eu"), V::SamePage},
        {"not visible", With(Followable(), [](PageLink& l) { l.visible = false; }), V::Hidden},
        {"empty box", With(Followable(), box({100, 200, 0, 0})), V::Hidden},
        {"under a pixel high", With(Followable(), box({100, 200, 50, 0.5})), V::Hidden},
        {"box not a number", With(Followable(), box({NAN, 200, 50, 10})), V::Hidden},
        {"moved off to the left", With(Followable(), box({-9999, 200, 120, 18})), V::OutOfReach},
        {"right of the viewport", With(Followable(), box({1200, 200, 120, 18})), V::OutOfReach},
        {"download", With(Followable(), [](PageLink& l) { l.hasDownload = true; }), V::Download},
        {"target _blank", With(Followable(), [](PageLink& l) { l.target = "_blank"; }), V::NewWindow},
        {"named target", With(Followable(), [](PageLink& l) { l.target = "preview"; }), V::NewWindow},
        {"logout", Followable("https://news.example.org/account/logout"), V::WayOut},
        {"Log-Out", Followable("https://news.example.org/Log-Out"), V::WayOut},
        {"sign_out route", Followable("https://news.example.org/users/sign_out"), V::WayOut},
        {"signout in the query", Followable("https://news.example.org/do?action=SignOut"), V::WayOut},
        {"sign-out percent-encoded", Followable("https://news.example.org/sign%2Dout"), V::WayOut},
        {"unsubscribe", Followable("https://news.example.org/letters/unsubscribe?id=4"), V::WayOut},
        {"delete", Followable("https://news.example.org/comments/7/delete"), V::WayOut},
    };
    for (const LinkCase& c : cases)
        EXPECT_EQ(Judge(c.link), c.verdict) << c.what << ": " << VerdictText(Judge(c.link));
}

// Near misses of the rules above. A box at -100 and 120 wide still shows 20 pixels, _SELF is
// matched whatever its case, a user name is no part of the origin, and 443 is the default port of
// https.
TEST(LinkChoice, FollowsLinksOfTheSameOriginInViewOrScrolledTo)
{
    const auto box = [](PageBox b) { return [=](PageLink& l) { l.box = b; }; };
    const LinkCase cases[] = {
        {"in view", Followable(), LinkVerdict::Followable},
        {"far below the viewport", With(Followable(), box({100, 5000, 120, 18})), LinkVerdict::Followable},
        {"above the viewport", With(Followable(), box({100, -800, 120, 18})), LinkVerdict::Followable},
        {"partly off to the left", With(Followable(), box({-100, 20, 120, 18})), LinkVerdict::Followable},
        {"target _self", With(Followable(), [](PageLink& l) { l.target = "_SELF"; }), LinkVerdict::Followable},
        {"another query of this page", Followable("https://news.example.org/world/today.html?edition=us"),
         LinkVerdict::Followable},
        {"default port written out", Followable("https://news.example.org:443/world/"), LinkVerdict::Followable},
        {"host in capitals", Followable("HTTPS://News.Example.ORG/world/"), LinkVerdict::Followable},
        {"a fragment of another page", Followable("https://news.example.org/world/#latest"),
         LinkVerdict::Followable},
        {"user name before the host", Followable("https://reader@news.example.org/world/"),
         LinkVerdict::Followable},
    };
    for (const LinkCase& c : cases)
        EXPECT_EQ(Judge(c.link), c.verdict) << c.what << ": " << VerdictText(Judge(c.link));
}

TEST(LinkChoice, OriginsOfIpAddressesAndDefaultPorts)
{
    struct OriginCase {
        const char* page;
        const char* link;
        bool same;
    };
    const OriginCase cases[] = {
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/b", true},
        {"http://127.0.0.1:8080/", "http://127.0.0.1/b", false},
        {"http://example.com/", "http://example.com:80/b", true},
        {"http://example.com", "http://example.com:/b", true},
        {"http://[::1]:9000/a", "http://[::1]:9000/b", true},
        {"http://[::1]:9000/a", "http://[::2]:9000/b", false},
    };
    for (const OriginCase& c : cases) {
        const auto page = ParseWebAddress(c.page);
        const auto link = ParseWebAddress(c.link);
        // ASSERT rather than EXPECT, since both optionals are dereferenced on the next line.
        ASSERT_TRUE(page && link) << c.page << " " << c.link;
        EXPECT_EQ(page->sameOrigin(*link), c.same) << c.page << " " << c.link;
    }
    // An address without a path reads as the root.
    EXPECT_EQ(ParseWebAddress("http://example.com")->path, "/");
    // An unclosed bracket and a percent escape in the host give no address at all, rather than a
    // partly read one.
    EXPECT_FALSE(ParseWebAddress("http://[::1/a"));
    EXPECT_FALSE(ParseWebAddress("http://ex%41mple.com/"));
}

TEST(LinkChoice, DrawsEveryFollowableLinkAndNoOther)
{
    // Three of the six can be followed, a, c and e; the others fail as a way out, another origin
    // and a new window.
    const std::vector<PageLink> links = {
        Followable("https://news.example.org/a"),
        Followable("https://news.example.org/logout"),
        Followable("https://elsewhere.example.com/b"),
        Followable("https://news.example.org/c"),
        With(Followable("https://news.example.org/d"), [](PageLink& l) { l.target = "_blank"; }),
        Followable("https://news.example.org/e"),
    };
    test::FakeDice dice(5);
    // A multiset keeps repeated draws, so count gives how often a link came up.
    std::multiset<std::string> drawn;
    for (int i = 0; i < 300; ++i)
        drawn.insert(ChooseLink(kPage, kViewportWidth, links, dice).value().href);
    EXPECT_EQ(drawn.size(), 300u);
    // 300 draws over three links average 100 each; the bound of 70 leaves room for chance but
    // shows up a skewed draw or a link left out.
    for (const char* href : {"https://news.example.org/a", "https://news.example.org/c", "https://news.example.org/e"})
        EXPECT_GT(drawn.count(href), 70u) << href;

    // The last of three for the dice's highest value.
    dice.push(0.99999994f);
    // 0.99999994 is the largest float below 1; scaled to three links it must still give index 2
    // and not run past the end.
    EXPECT_EQ(ChooseLink(kPage, kViewportWidth, links, dice)->href, "https://news.example.org/e");
}

// Three ways to have nothing to choose: links that are ruled out, an empty list, and a page whose
// own address is not a web address although the link itself would pass.
TEST(LinkChoice, NothingAndNoRollWithoutAFollowableLinkOrAReadablePage)
{
    test::FakeDice dice;
    const std::vector<PageLink> none = {Followable("https://news.example.org/world/today.html?edition=eu#x"),
                                        Followable("mailto:a@b.c")};
    EXPECT_FALSE(ChooseLink(kPage, kViewportWidth, none, dice));
    EXPECT_FALSE(ChooseLink(kPage, kViewportWidth, {}, dice));
    EXPECT_FALSE(ChooseLink("about:blank", kViewportWidth, {Followable()}, dice));
    // No roll is used up, so a page without usable links does not shift the values that later
    // draws get.
    EXPECT_EQ(dice.draws(), 0);
}

} // namespace
} // namespace kestrova
