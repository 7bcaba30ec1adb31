// The browser of this machine, chosen at its first use from what a scripted search finds, and the
// backend that drives it; no browser is started.
#include "app/ChosenBrowser.h"

#include "platform/Failure.h"
#include "platform/devtools/DevToolsBrowser.h"
#include "platform/webdriver/LocalWebDriverBrowser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace kestrova;
using kestrova::app::ChosenBrowser;

namespace {

// Finds the programs in `installed` under /usr/bin, and counts every look.
struct ScriptedSearch {
    std::string defaultBrowser;
    std::set<std::string> installed;
    int looks = 0;

    BrowserSearch search()
    {
        return {[this] { return defaultBrowser; },
                [this](const std::string& program) -> std::optional<std::string> {
                    ++looks;
                    if (installed.count(program))
                        return "/usr/bin/" + program;
                    return std::nullopt;
                }};
    }
};

} // namespace

TEST(ChosenBrowserTest, AChromiumGoesOverItsPipeAndFirefoxThroughItsWebDriverServer)
{
    struct Case {
        const char* defaultBrowser;
        std::set<std::string> installed;
        const char* name;
        bool overThePipe;
    };
    const Case cases[] = {
        {"", {"chromium", "chromedriver", "firefox", "geckodriver"}, "Chromium", true},
        {"google-chrome.desktop", {"google-chrome", "firefox", "geckodriver"}, "Google Chrome", true},
        {"firefox.desktop", {"chromium", "firefox", "geckodriver"}, "Firefox", false},
    };
    for (const auto& c : cases) {
        ScriptedSearch found{c.defaultBrowser, c.installed};
        ChosenBrowser browser(found.search());
        EXPECT_EQ(browser.name(), "Web Browser");
        EXPECT_EQ(found.looks, 0) << "nothing is looked for before the first use";
        browser.ensureAvailable();
        EXPECT_EQ(browser.name(), c.name);
        const OwnedBrowser* backend = browser.chosenBackend();
        EXPECT_EQ(dynamic_cast<const DevToolsBrowser*>(backend) != nullptr, c.overThePipe) << c.name;
        EXPECT_EQ(dynamic_cast<const LocalWebDriverBrowser*>(backend) != nullptr, !c.overThePipe) << c.name;
        EXPECT_FALSE(browser.created());

        // Chosen once: a later use neither looks again nor makes another backend.
        const int looks = found.looks;
        browser.ensureAvailable();
        EXPECT_EQ(found.looks, looks);
        EXPECT_EQ(browser.chosenBackend(), backend);
    }
}

TEST(ChosenBrowserTest, WithoutADrivableBrowserEveryUseSaysWhatWasLookedFor)
{
    ScriptedSearch found{"firefox.desktop", {"firefox", "chromedriver"}};
    ChosenBrowser browser(found.search());
    for (int use = 0; use < 2; ++use) {
        try {
            use == 0 ? browser.ensureAvailable() : browser.create();
            ADD_FAILURE() << "no browser was found, yet use " << use << " went on";
        } catch (const BrowserGone& gone) {
            ADD_FAILURE() << "a browser that was never found is not gone: " << gone.what();
        } catch (const Failure& failure) {
            const std::string what = failure.what();
            for (const char* part : {"Chromium", "Google Chrome", "Firefox", "geckodriver"})
                EXPECT_NE(what.find(part), std::string::npos) << part << " in " << what;
        }
    }
    EXPECT_EQ(browser.name(), "Web Browser");
    EXPECT_EQ(browser.chosenBackend(), nullptr);
    EXPECT_FALSE(browser.created());
    EXPECT_THROW(browser.navigate("http://a.example/"), Failure);
}
