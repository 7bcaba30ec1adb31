/*
 * Tests the site list through its two sources, the built-in addresses and a list file, and through
 * the random draw. The fixture writes its test files to one temporary path, LoadUrlFile reads
 * them, and UrlLast and UrlList show the result, UrlLast being the index of the last entry and not
 * a count. A load that throws Failure has to leave the earlier list in place, so several tests
 * load a good list first and look at it again afterwards. Lines left out of an accepted file are
 * told by the return value or by FileNote.
 */
#include "sites/SiteList.h"
#include "sites/UrlFile.h"

#include "fakes/FakeTiming.h"
#include "platform/Failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

using namespace kestrova;

namespace {

class SiteListTest : public ::testing::Test, protected test::FakeTiming {
protected:
    // Tests that wrote no file get through here too: remove reports an absent file by its result,
    // without throwing.
    ~SiteListTest() override { std::filesystem::remove(m_file); }

    // A later call overwrites the same file, so a path returned earlier stays valid but then leads
    // to the new bytes.
    std::string listFile(const std::string& bytes)
    {
        // The unnamed stream closes at the end of this statement, so the bytes are written before
        // the path is returned. Binary mode keeps carriage returns and line feeds as given.
        std::ofstream(m_file, std::ios::binary) << bytes;
        return m_file.string();
    }

    // Every entry of a list of `n` is drawn by the dice value meant for it, the last included.
    void expectEveryEntryReachable(int n)
    {
        // The list must already hold n entries. The rolls are queued first and then used up in
        // order, so pick k gives index k - 1.
        for (int k = 1; k <= n; ++k)
            dice.pushFor(k, n);
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(sites.PickUrl(), sites.UrlList(k - 1)) << "entry " << k - 1 << " of " << n;
        // And by the dice's own values too, so no entry depends on a hand-picked draw.
        std::set<std::string> seen;
        // A hundred draws per entry on average, 4100 for the list of 41, so that one is very
        // unlikely to be missed by chance.
        for (int i = 0; i < 100 * n; ++i)
            seen.insert(sites.PickUrl());
        std::set<std::string> all;
        for (int i = 0; i < n; ++i)
            all.insert(sites.UrlList(i));
        // Equality works both ways: no entry is left undrawn, and no draw falls outside the list.
        EXPECT_EQ(seen, all);
    }

    SiteList sites{timing};
    // The process id keeps test processes that run side by side from sharing a file.
    std::filesystem::path m_file =
        std::filesystem::temp_directory_path() / ("kestrova-sitelist-" + std::to_string(::getpid()) + ".txt");
};

} // namespace

TEST_F(SiteListTest, BuiltInListHoldsFortyOnePlainAddresses)
{
    sites.LoadDefaultUrls();
    ASSERT_EQ(sites.UrlLast(), 40);
    std::set<std::string> distinct;
    for (int i = 0; i <= 40; ++i) {
        const auto& url = sites.UrlList(i);
        distinct.insert(url);
        EXPECT_GE(url.size(), 16u) << url;
        EXPECT_LE(url.size(), 83u) << url;
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        // No query or fragment: no referral, affiliate or tracking code can hide in them.
        EXPECT_EQ(url.find_first_of("?#&= "), std::string::npos) << url;
    }
    // 41 different texts from 41 entries, so no address is listed twice.
    EXPECT_EQ(distinct.size(), 41u);
}

TEST_F(SiteListTest, EveryEntryIsDrawnFromListsOfOneTwoAndFortyOne)
{
    sites.LoadUrlFile(listFile("http://only.example/"));
    ASSERT_EQ(sites.UrlLast(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sites.PickUrl(), "http://only.example/");

    // The second line has no line end and still counts as an entry.
    sites.LoadUrlFile(listFile("http://one.example/\r\nhttp://two.example/"));
    ASSERT_EQ(sites.UrlLast(), 1);
    expectEveryEntryReachable(2);

    sites.LoadDefaultUrls();
    expectEveryEntryReachable(41);
}

TEST_F(SiteListTest, AListFileReplacesTheWholeList)
{
    sites.LoadDefaultUrls();
    // Surrounding blanks are trimmed, and the blank line keeps its place as entry 1, so c.example
    // is entry 2. The value returned counts the lines beyond the list's capacity, here none.
    EXPECT_EQ(sites.LoadUrlFile(listFile("  http://a.example/  \r\n\r\nhttp://c.example/\r\n")), 0);
    EXPECT_EQ(sites.UrlLast(), 2);
    EXPECT_EQ(sites.UrlList(0), "http://a.example/");
    EXPECT_EQ(sites.UrlList(1), "");
    EXPECT_EQ(sites.UrlList(2), "http://c.example/");
    for (int i = 3; i <= 40; ++i)
        EXPECT_EQ(sites.UrlList(i), "") << i;

    // The built-in list comes back over the old entries, leaving those above 40 alone.
    std::string fifty;
    // A lone carriage return ends a line, and the last one opens no further entry: 50 lines end at
    // index 49.
    for (int i = 0; i < 50; ++i)
        fifty += "y\r";
    EXPECT_EQ(sites.LoadUrlFile(listFile(fifty)), 0);
    EXPECT_EQ(sites.UrlLast(), 49);
    sites.LoadDefaultUrls();
    EXPECT_EQ(sites.UrlLast(), 40);
    EXPECT_EQ(sites.UrlList(40), "https://www.weather.gov/");
    EXPECT_EQ(sites.UrlList(41), "http://y");
}

TEST_F(SiteListTest, ALongFileKeepsFiveHundredOneLinesAndSaysHowManyWereLeftOut)
{
    std::string bytes;
    for (int i = 0; i < 503; ++i)
        bytes += "http://" + std::to_string(i) + ".example/\r\n";
    // 503 lines less the 501 that fit, at indexes 0 to 500, leaves 2.
    EXPECT_EQ(sites.LoadUrlFile(listFile(bytes)), 2);
    EXPECT_EQ(sites.UrlLast(), 500);
    EXPECT_EQ(sites.UrlList(500), "http://500.example/");
    EXPECT_NE(sites.FileNote().find("has 2 lines more than the 501"), std::string::npos) << sites.FileNote();
}

TEST_F(SiteListTest, AnAddressTooLongForABrowserIsLeftOutWithANoteAndAFileOfNothingElseIsRefused)
{
    // 18 characters stand ahead of the kMaxAddressChars added here, so the address is 18 over that
    // number.
    const std::string tooLong = "http://a.example/?" + std::string(kMaxAddressChars, 'q');
    const std::string path = listFile("http://one.example/\n" + tooLong + "\nhttp://two.example/");
    // Still 0: the return value counts lines beyond the capacity, and the address that is too long
    // is told by FileNote.
    EXPECT_EQ(sites.LoadUrlFile(path), 0);
    EXPECT_EQ(sites.UrlLast(), 1);
    EXPECT_EQ(sites.UrlList(1), "http://two.example/");
    EXPECT_NE(sites.FileNote().find("\"" + path + "\" has an address longer than a browser takes"), std::string::npos)
        << sites.FileNote();
    EXPECT_NE(sites.FileNote().find("on line 2;"), std::string::npos) << sites.FileNote();

    // Rewrites the file that path already names, now without a usable line.
    listFile(tooLong + "\r\n" + tooLong);
    try {
        sites.LoadUrlFile(path);
        ADD_FAILURE() << "a file of addresses too long was loaded";
    } catch (const Failure& f) {
        EXPECT_NE(std::string(f.what()).find("\"" + path + "\" holds no address a run can use"), std::string::npos)
            << f.what();
    }
    // The refused file left the list of the earlier load in place.
    EXPECT_EQ(sites.UrlList(1), "http://two.example/");

    // The note belongs to the file just loaded.
    sites.LoadUrlFile(listFile("http://one.example/"));
    EXPECT_EQ(sites.FileNote(), "");
}

TEST_F(SiteListTest, AnUnreadableOrEmptyFileLeavesTheListAsItWas)
{
    sites.LoadDefaultUrls();
    const std::string first = sites.UrlList(0);
    const std::string empty = listFile("");
    for (const auto& [path, reason] : {std::pair<std::string, std::string>{"/nonexistent/kestrova/list.txt", "no such file"},
                                       {empty, "holds no addresses"}}) {
        try {
            sites.LoadUrlFile(path);
            ADD_FAILURE() << path << " was loaded";
        } catch (const Failure& f) {
            // The path is looked for in quotes, so the message has to show where it begins and
            // ends.
            EXPECT_NE(std::string(f.what()).find("\"" + path + "\""), std::string::npos) << f.what();
            EXPECT_NE(std::string(f.what()).find(reason), std::string::npos) << f.what();
        }
        EXPECT_EQ(sites.UrlLast(), 40);
        EXPECT_EQ(sites.UrlList(0), first);
    }

    EXPECT_EQ(sites.LoadUrlFile(""), 0);
    EXPECT_EQ(sites.UrlLast(), 40);
}

TEST_F(SiteListTest, AFileWithNoWebAddressIsRefusedSayingWhyAndWhereWithoutItsText)
{
    struct Refused {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Refused cases[] = {
        {"blank lines alone", "\n \t\n\n", "holds no addresses: every line is blank."},
        {"a password file", "root:$6$salt$hash:19000:0:99999:7:::\ndaemon:*:19000:0:99999:7:::\n",
         "holds no address a run can use: it has lines that are not web addresses (http or https with a host) on "
         "lines 1 and 2."},
        {"other schemes and blank lines", "javascript:alert(1)\n\nchrome://settings\n\x1b[31m\n",
         "holds no address a run can use: it has lines that are not web addresses (http or https with a host) on "
         "lines 1 and 3; a line with a control character on line 4."},
    };
    // Gives the list 41 entries, so that a UrlLast of 40 after a refusal shows the list kept its
    // length.
    sites.LoadDefaultUrls();
    for (const auto& c : cases) {
        const std::string path = listFile(c.bytes);
        try {
            sites.LoadUrlFile(path);
            ADD_FAILURE() << c.what << " was loaded";
        } catch (const Failure& f) {
            EXPECT_EQ(std::string(f.what()), "The list file \"" + path + "\" " + c.says) << c.what;
        }
        EXPECT_EQ(sites.UrlLast(), 40) << c.what;
    }
}

TEST_F(SiteListTest, AnEmptyListCannotBeDrawnFrom)
{
    // Nothing has been loaded into this list yet; a draw from it throws instead of returning a
    // blank address.
    EXPECT_THROW(sites.PickUrl(), Failure);
}
