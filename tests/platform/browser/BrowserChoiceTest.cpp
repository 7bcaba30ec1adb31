/*
 * Drives ChooseBrowser with a made-up desktop default and a made-up set of installed programs, so
 * the outcome does not depend on the machine. A default wins if it can be driven; otherwise the
 * order is Chromium, Google Chrome, Firefox. Firefox counts only together with geckodriver, while
 * the Chromium family needs no driver.
 */
#include "platform/browser/BrowserChoice.h"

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
    // choice falls to Chromium.
    const Case cases[] = {
        {"the default is driven", "firefox.desktop\n", everything, "Firefox"},
        {"a default without its driver gives way", "firefox.desktop", {"chromium", "firefox"}, "Chromium"},
        {"no default: Chromium first", "", everything, "Chromium"},
        {"an unknown default: Chromium first", "opera.desktop", everything, "Chromium"},
        {"Google Chrome before Firefox", "", {"google-chrome", "firefox", "geckodriver"}, "Google Chrome"},
        {"a Chromium needs no driver", "", {"chromium"}, "Chromium"},
        {"a driver alone is not enough", "", {"chromedriver", "geckodriver"}, ""},
        {"Firefox alone is not enough", "", {"firefox"}, ""},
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
        EXPECT_EQ(chosen ? chosen->name : "", c.chosen) << c.what;
        if (chosen) {
            // The driver's path is filled in for Firefox alone, even when chromedriver is
            // installed too.
            EXPECT_EQ(chosen->driverPath, chosen->family == BrowserFamily::Firefox ? "/usr/bin/geckodriver" : "");
        }
    }
}
