// The check of a page's answer to the reading script: the page is anybody's, so whatever it makes
// of the answer is either a reading of the expected shape and bounds or a Failure.
#include "platform/browser/PageScript.h"

#include <gtest/gtest.h>

using namespace kestrova;
using json = nlohmann::json;

namespace {

// One link as the script reports it, by position: address, address as written, target, download
// flag, four numbers of the box, visible flag, hit code, four numbers of the hit box. The tests
// below break single fields by these positions, so a change of order here must be carried over to
// them.
json Link(json href = "http://site.test/a")
{
    return json::array({href, "/a", "", false, 10.5, -20, 30, 12, true, 1, 14, 2, 10, 4});
}

// The whole answer: address, viewport width and height, links. json::array is spelled out because
// a bare brace list whose elements are all pairs starting with a string would become an object.
json Answer(json links = json::array({Link()}))
{
    return json::array({"http://site.test/", 1024, 700, links});
}

} // namespace

TEST(PageScriptTest, AnAnswerOfTheScriptsShapeIsThePageAsItReadIt)
{
    // The two links differ in each flag and in the hit code, 1 being Hit and 2 Covered, so fields
    // that were swapped or fixed would show. The first box has a fraction and a negative top,
    // which are valid: a link may lie above the visible part.
    auto links = json::array({Link(), json::array({"http://site.test/f.zip", "f.zip", "_blank", true, 0, 0, 0, 0, false, 2, 0, 0, 0, 0})});
    const PageView view = PageViewFromAnswer(Answer(links), "Chromium");
    EXPECT_EQ(view.address, "http://site.test/");
    EXPECT_EQ(view.viewport.width, 1024);
    EXPECT_EQ(view.viewport.height, 700);
    ASSERT_EQ(view.links.size(), 2u);
    EXPECT_EQ(view.links[0].href, "http://site.test/a");
    EXPECT_EQ(view.links[0].rawHref, "/a");
    EXPECT_EQ(view.links[0].box.x, 10.5);
    EXPECT_EQ(view.links[0].box.y, -20);
    EXPECT_EQ(view.links[0].box.width, 30);
    EXPECT_EQ(view.links[0].box.height, 12);
    EXPECT_TRUE(view.links[0].visible);
    EXPECT_EQ(view.links[0].hit, LinkHit::Hit);
    EXPECT_EQ(view.links[0].hitBox.x, 14);
    EXPECT_EQ(view.links[0].hitBox.height, 4);
    EXPECT_EQ(view.links[1].hit, LinkHit::Covered);
    EXPECT_EQ(view.links[1].target, "_blank");
    EXPECT_TRUE(view.links[1].hasDownload);
    EXPECT_FALSE(view.links[1].visible);
    EXPECT_TRUE(PageViewFromAnswer(Answer(json::array()), "Chromium").links.empty());
    // A viewport beyond any screen is held to what the sizes can carry.
    EXPECT_GT(PageViewFromAnswer(json::array({"http://site.test/", 1e300, 1e12, json::array()}), "Chromium").viewport.width, 0);
}

// Each broken link starts from the valid Link() and differs in one respect, so its Failure can
// only come from that.
TEST(PageScriptTest, AnAnswerOfAnyOtherShapeOrBeyondItsBoundsIsAFailure)
{
    // One character beyond the bound; the loop below likewise runs to kMostPageLinks inclusive,
    // making one link too many.
    const std::string tooLong(kMostPageText + 1, 'a');
    auto tooManyLinks = json::array();
    for (std::size_t i = 0; i <= kMostPageLinks; ++i)
        tooManyLinks.push_back(Link());
    auto shortLink = Link();
    // Taking out the visible flag leaves 13 fields and moves the later ones forward.
    shortLink.erase(8);
    auto stringBox = Link();
    stringBox[4] = "10";
    auto numberFlag = Link();
    // A number is no substitute for a flag, even 0 for false.
    numberFlag[3] = 0;
    auto nullTarget = Link();
    nullTarget[2] = nullptr;
    auto unknownHit = Link();
    unknownHit[9] = 3;
    // The outer shape comes first, then the address and viewport, then the lengths and counts, and
    // last the single links.
    const json cases[] = {
        nullptr,
        "forged",
        json::object({{"address", "http://site.test/"}}),
        json::array({"http://site.test/", 1024, 700}),
        json::array({"http://site.test/", 1024, 700, json::array(), "more"}),
        json::array({42, 1024, 700, json::array()}),
        json::array({"http://site.test/", "1024", 700, json::array()}),
        json::array({"http://site.test/", 0, 700, json::array()}),
        json::array({"http://site.test/", 1024, -5, json::array()}),
        json::array({"http://site.test/", 1024, 700, json::object()}),
        json::array({tooLong, 1024, 700, json::array()}),
        Answer(json::array({Link(tooLong)})),
        Answer(tooManyLinks),
        Answer(json::array({shortLink})),
        Answer(json::array({stringBox})),
        Answer(json::array({numberFlag})),
        Answer(json::array({nullTarget})),
        Answer(json::array({unknownHit})),
        Answer(json::array({"http://site.test/a"})),
    };
    // The dump is cut to 120 characters, as the oversized answers would flood the log.
    for (const json& answer : cases)
        EXPECT_THROW(PageViewFromAnswer(answer, "Chromium"), Failure) << answer.dump().substr(0, 120);
}

TEST(PageScriptTest, TheScriptCarriesTheBoundsTheCheckHoldsItTo)
{
    // The expected text is built from the constants the check uses, so the script and the check
    // cannot drift apart. The comma and semicolon pin the end of each number: a bound of 50 is not
    // met by 500.
    const std::string& script = PageReadingScript();
    EXPECT_NE(script.find("MOST = " + std::to_string(kMostPageLinks) + ","), std::string::npos);
    EXPECT_NE(script.find("LONGEST = " + std::to_string(kMostPageText) + ";"), std::string::npos);
    EXPECT_EQ(script.find('@'), std::string::npos);
}
