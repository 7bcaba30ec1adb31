/*
 * Runs ChooseBrowser over a table of desktop defaults and installed programs, both supplied by
 * fakes, and checks which browser and driver it picks.
 */
#include "platform/webdriver/BrowserChoice.h"

#include <gtest/gtest.h>

#include <set>

using namespace kestrova;

TEST(ChooseBrowser, PrefersTheDesktopDefaultOnlyWhenItCanBeDriven)
{
    struct Case {
        const char* what;
        std::string defaultBrowser;
        std::set<std::string> installed;
        std::string chosen; // empty: none
    };
    const std::set<std::string> everything = {"chromium", "chromedriver", "google-chrome", "firefox", "geckodriver"};
    // In the second case Firefox is the default and installed, but geckodriver is not, so the
    // choice falls to Chromium, which has its chromedriver. The first case also shows that a line
    // break after the default's name does no harm.
    const Case cases[] = {
        {"the default is driven", "firefox.desktop\n", everything, "Firefox"},
        {"a default without its driver gives way", "firefox.desktop", {"chromium", "chromedriver", "firefox"}, "Chromium"},
        {"no default: Chromium first", "", everything, "Chromium"},
        {"an unknown default: Chromium first", "opera.desktop", everything, "Chromium"},
        {"Google Chrome before Firefox", "", {"google-chrome", "chromedriver", "firefox", "geckodriver"}, "Google Chrome"},
        {"a driver alone is not enough", "", {"chromedriver", "geckodriver"}, ""},
        {"a browser alone is not enough", "", {"chromium", "firefox"}, ""},
    };
    for (const auto& c : cases) {
        BrowserSearch search;
        search.defaultBrowser = [&] { return c.defaultBrowser; };
        search.findProgram = [&](const std::string& program) -> std::optional<std::string> {
            if (c.installed.count(program))
                return "/usr/bin/" + program;
            return std::nullopt;
        };
        const auto chosen = ChooseBrowser(search);
        // No choice reads as an empty name, so one comparison covers both outcomes.
        EXPECT_EQ(chosen ? chosen->name : "", c.chosen) << c.what;
        if (chosen) {
            // Chromium and Google Chrome share chromedriver; the path expected is the one
            // findProgram returned.
            EXPECT_EQ(chosen->driverPath, chosen->family == BrowserFamily::Firefox ? "/usr/bin/geckodriver"
                                                                                   : "/usr/bin/chromedriver");
        }
    }
}
