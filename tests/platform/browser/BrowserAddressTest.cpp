/*
 * Checks that BrowserAddress hands http and https addresses back unchanged, whatever the case of
 * the scheme, and throws Failure for other schemes.
 */
#include "platform/browser/BrowserAddress.h"

#include "platform/Failure.h"

#include <gtest/gtest.h>

using namespace kestrova;

TEST(BrowserAddress, SendsTheBrowserToWebAddressesAndABlankPageOnly)
{
    EXPECT_EQ(BrowserAddress("https://www.weather.gov/"), "https://www.weather.gov/");
    EXPECT_EQ(BrowserAddress("HTTP://a.example/"), "HTTP://a.example/");
    EXPECT_EQ(BrowserAddress(""), "about:blank");
    // A scheme is not added where it is missing, and http:/a fails for want of its second slash.
    for (const char* other : {"javascript:alert(1)", "file:///etc/passwd", "chrome://settings", "about:blank",
                              "view-source:http://a.example/", "data:text/html,x", "www.example.com", "http:/a"})
        EXPECT_THROW(BrowserAddress(other), Failure) << other;
}
