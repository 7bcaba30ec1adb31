#include "platform/Failure.h"
#include "platform/webdriver/WebDriverEndpoint.h"

#include <gtest/gtest.h>

using namespace kestrova;

TEST(WebDriverEndpoint, AURLBecomesTheServersAddressWithItsCredentialsApart)
{
    struct Case {
        const char* text;
        WebDriverEndpoint expected;
    };
    const Case cases[] = {
        {"http://127.0.0.1:4444", {"http://127.0.0.1:4444", "", "", BrowserFamily::Chromium}},
        {"HTTPS://grid.example/wd/hub/", {"https://grid.example/wd/hub", "", "", BrowserFamily::Chromium}},
        {"http://grid.example:4444?browser=firefox", {"http://grid.example:4444", "", "", BrowserFamily::Firefox}},
        {"http://grid.example/hub?browser=chrome", {"http://grid.example/hub", "", "", BrowserFamily::Chromium}},
        {"http://ann:s3cret@grid.example:4444", {"http://grid.example:4444", "ann", "s3cret", BrowserFamily::Chromium}},
        {"https://ann%40corp:p%3Aw%2F@[::1]:4444/", {"https://[::1]:4444", "ann@corp", "p:w/", BrowserFamily::Chromium}},
        {"http://a:b@c@grid.example", {"http://grid.example", "a", "b@c", BrowserFamily::Chromium}},
        {"http://token@grid.example", {"http://grid.example", "token", "", BrowserFamily::Chromium}},
    };
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(ParseWebDriverEndpoint(c.text), c.expected) << c.text;
        } catch (const Failure& f) {
            ADD_FAILURE() << c.text << ": " << f.what();
        }
    }
}

TEST(WebDriverEndpoint, AnythingElseSaysWhatIsWrongWithoutTheCredentials)
{
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"", "is empty"},
        {"grid.example:4444", "is not an http:// or https:// URL"},
        {"ftp://ann:s3cret@grid.example", "is not an http:// or https:// URL"},
        {"file:///tmp/x", "is not an http:// or https:// URL"},
        {"http://", "names no host"},
        {"http://ann:s3cret@", "names no host"},
        {"http://ann:s3cret@grid.example:0", "no port from 1 to 65535"},
        {"http://grid.example:99999", "no port from 1 to 65535"},
        {"http://grid.example:44a", "no port from 1 to 65535"},
        {"http://grid example", "space or a control character"},
        {"http://ann:s3%zzt@grid.example", "'%'"},
        {"http://grid.example/?browser=edge", "only ?browser=chrome or ?browser=firefox"},
        {"http://grid.example/#top", "'#'"},
        {"http://gr!d.example", "names no valid host"},
    };
    for (const auto& c : cases) {
        try {
            ParseWebDriverEndpoint(c.text);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const Failure& f) {
            const std::string what = f.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << c.text << ": " << what;
            EXPECT_EQ(what.find("s3"), std::string::npos) << what;
        }
    }
}

TEST(WebDriverEndpoint, ShownValuesHideTheCredentialsAndTheNameNamesTheServer)
{
    EXPECT_EQ(WithoutCredentials("http://ann:s3cret@grid.example:4444/x@y"), "http://***@grid.example:4444/x@y");
    EXPECT_EQ(WithoutCredentials("ftp://a:b@c@host"), "ftp://***@host");
    EXPECT_EQ(WithoutCredentials("ann:s3cret@host"), "***@host");
    EXPECT_EQ(WithoutCredentials("http://grid.example/?mail=a@b"), "http://grid.example/?mail=a@b");
    EXPECT_EQ(WithoutCredentials(""), "");

    const auto firefox = ParseWebDriverEndpoint("http://ann:s3cret@grid.example:4444/?browser=firefox");
    EXPECT_EQ(RemoteBrowserName(firefox), "Firefox on http://grid.example:4444");
    EXPECT_EQ(RemoteBrowserName(ParseWebDriverEndpoint("http://grid.example")), "Chrome on http://grid.example");
    for (const char* here : {"http://localhost:4444", "http://127.0.0.1:4444", "http://[::1]:4444", "http://u:p@127.9.0.1"})
        EXPECT_TRUE(OnThisMachine(ParseWebDriverEndpoint(here))) << here;
    for (const char* elsewhere : {"http://grid.example:4444", "http://localhost.example", "http://10.0.0.1", "http://[::2]"})
        EXPECT_FALSE(OnThisMachine(ParseWebDriverEndpoint(elsewhere))) << elsewhere;
}
