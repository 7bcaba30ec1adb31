// Site changes through a Selenium Grid 4 standalone on 127.0.0.1 (its node drives Chromium with
// chromedriver) beside a Chromium of this machine driven over its own pipe, both with windows on
// the X display, sent to loopback pages one after another as fast as they go:
// - first page: from the start of the session or browser to the page's request at the server;
// - a site change: every call a change makes, from the first to the page's request at the server
//   (median, 95th percentile), and the pages a minute that back-to-back changes reach.
// Usage: grid_site_change_bench [changes]; KESTROVA_GRID_JAR names the Grid's jar when it is not
// where the tests install it in this build.
#include "LoopbackServer.h"
#include "RealBrowserSupport.h"
#include "platform/browser/BrowserChoice.h"
#include "platform/devtools/DevToolsBrowser.h"
#include "platform/process/ProcessGroup.h"
#include "platform/process/TemporaryFolder.h"
#include "platform/process/Wait.h"
#include "platform/webdriver/CurlHttpClient.h"
#include "platform/webdriver/RemoteWebDriverBrowser.h"
#include "sites/BrowserDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
    double firstPage = 0;
    std::vector<double> changes; // sorted
    double pagesAMinute = 0;
};

// What a site change asks of the browser, then the wait for the page's request.
double Change(kestrova::Browser& browser, kestrova::test::LoopbackServer& server, const std::string& page)
{
    const auto start = Clock::now();
    kestrova::SendBrowserTo(browser, server.url(page));
    if (!server.waitFor(page, std::chrono::seconds(60)))
        throw kestrova::Failure("the page " + page + " was never asked for");
    return Milliseconds(Clock::now() - start);
}

Figures Measure(kestrova::Browser& browser, kestrova::test::LoopbackServer& server, const std::string& name, int changes)
{
    Figures figures;
    figures.firstPage = Change(browser, server, "/" + name + "-first");
    const auto start = Clock::now();
    for (int i = 1; i < changes; ++i)
        figures.changes.push_back(Change(browser, server, "/" + name + std::to_string(i)));
    figures.pagesAMinute = static_cast<double>(figures.changes.size()) / (Milliseconds(Clock::now() - start) / 60000.0);
    std::sort(figures.changes.begin(), figures.changes.end());
    browser.quit();
    return figures;
}

void Print(const char* backend, const Figures& f)
{
    const auto at = [&](double q) {
        return f.changes[static_cast<std::size_t>(q * static_cast<double>(f.changes.size() - 1))];
    };
    std::printf("%-22s first page %7.1f ms | site change median %6.1f ms, 95th %6.1f ms, max %6.1f ms | %6.0f pages a minute\n",
                backend, f.firstPage, at(0.5), at(0.95), f.changes.back(), f.pagesAMinute);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "grid_site_change_bench needs an X display in DISPLAY\n");
        return 2;
    }
    const int changes = argc > 1 ? std::max(3, std::atoi(argv[1])) : 100;
    const char* jarVariable = std::getenv("KESTROVA_GRID_JAR");
    const std::string jar = jarVariable ? jarVariable : KESTROVA_GRID_JAR;
    if (!std::filesystem::exists(jar)) {
        std::fprintf(stderr, "grid_site_change_bench: no Selenium Grid jar at %s (ctest -R webdriver_grid_install puts it there)\n",
                     jar.c_str());
        return 2;
    }
    try {
        const auto chromium = kestrova::ChooseBrowser(kestrova::SystemBrowserSearch());
        if (!chromium || chromium->family != kestrova::BrowserFamily::Chromium) {
            std::fprintf(stderr, "grid_site_change_bench needs Chromium or Google Chrome\n");
            return 2;
        }
        kestrova::TemporaryFolder folder;
        const int port = kestrova::test::FreeLoopbackPort();
        kestrova::ProcessGroup::Options options;
        options.argv = {"/usr/bin/env", "java", "-jar", jar, "standalone", "--host", "127.0.0.1", "--port",
                        std::to_string(port), "--selenium-manager", "false"};
        options.logPath = (folder.path() / "grid.log").string();
        options.leftovers = folder.path().string();
        kestrova::ProcessGroup grid(options);
        const auto endpoint = kestrova::ParseWebDriverEndpoint("http://127.0.0.1:" + std::to_string(port));
        kestrova::CurlHttpClient http(kestrova::CurlHttpClient::Remote{{}, {}, true});
        kestrova::WebDriverClient client(http, endpoint.url);
        const auto gridStart = Clock::now();
        const bool ready = kestrova::WaitUntil(120s, 100ms, [&] {
            try {
                return client.call("GET", "/status", nullptr, 2s).value("ready", false);
            } catch (const kestrova::Failure&) {
                return false;
            }
        });
        if (!ready)
            throw kestrova::Failure("the Grid did not start; its log is " + options.logPath);
        std::printf("Grid ready after %.0f ms; %d site changes each, Chromium with a window on the display\n",
                    Milliseconds(Clock::now() - gridStart), changes);

        kestrova::test::LoopbackServer server;
        kestrova::DevToolsBrowser piped(*chromium, ::geteuid() == 0);
        const Figures local = Measure(piped, server, "pipe", changes);
        kestrova::RemoteWebDriverBrowser remote(endpoint); // as --webdriver makes it
        const Figures onGrid = Measure(remote, server, "grid", changes);
        Print("local pipe (DevTools)", local);
        Print("Selenium Grid", onGrid);
        grid.terminate();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grid_site_change_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
