// Times site changes with a live Chromium driven over its pipe, sent to loopback pages, beside a
// bare Chromium started with the page's address on its command line (the limit of any start):
// - start: from the call that starts the browser to the first page's request at the server;
// - later changes: from the call to the page's request at the server (median, 95th percentile).
#include "LoopbackServer.h"
#include "platform/browser/BrowserChoice.h"
#include "platform/devtools/DevToolsBrowser.h"
#include "platform/process/ProcessGroup.h"
#include "platform/process/TemporaryFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A Chromium with the same flags and a fresh profile, given the address to show, and nothing more.
double BareStart(const kestrova::BrowserChoice& chromium, kestrova::test::LoopbackServer& server, int run)
{
    kestrova::TemporaryFolder folder;
    const std::string path = "/bare" + std::to_string(run);
    kestrova::ProcessGroup::Options options;
    options.argv = {chromium.browserPath, "--user-data-dir=" + (folder.path() / "profile").string(), "--no-first-run",
                    "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--disable-default-apps", "--password-store=basic"};
    if (::geteuid() == 0)
        options.argv.push_back("--no-sandbox");
    options.argv.push_back(server.url(path));
    options.logPath = (folder.path() / "log").string();
    options.leftovers = folder.path().string();
    const auto start = Clock::now();
    kestrova::ProcessGroup browser(options);
    server.waitFor(path, std::chrono::seconds(30));
    return Milliseconds(Clock::now() - start);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "site_change_bench needs an X display in DISPLAY\n");
        return 2;
    }
    const int changes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100;
    const int starts = 3;
    try {
        const auto chromium = kestrova::ChooseBrowser(kestrova::SystemBrowserSearch());
        if (!chromium || chromium->family != kestrova::BrowserFamily::Chromium) {
            std::fprintf(stderr, "site_change_bench needs Chromium or Google Chrome\n");
            return 2;
        }
        kestrova::test::LoopbackServer server;
        std::vector<double> piped;
        std::vector<double> bare;
        std::vector<double> times;
        for (int run = 0; run < starts; ++run) {
            bare.push_back(BareStart(*chromium, server, run));

            kestrova::DevToolsBrowser browser(*chromium, ::geteuid() == 0);
            const std::string first = "/first" + std::to_string(run);
            auto start = Clock::now();
            browser.create();
            browser.setVisible(true);
            browser.navigate(server.url(first));
            server.waitFor(first, std::chrono::seconds(30));
            piped.push_back(Milliseconds(Clock::now() - start));
            if (run > 0)
                continue;
            for (int i = 1; i < changes; ++i) {
                const std::string page = "/page" + std::to_string(i);
                start = Clock::now();
                browser.setVisible(true);
                browser.navigate(server.url(page));
                server.waitFor(page, std::chrono::seconds(30));
                times.push_back(Milliseconds(Clock::now() - start));
            }
            start = Clock::now();
            browser.quit();
            std::printf("quit: %.1f ms\n", Milliseconds(Clock::now() - start));
        }
        std::sort(times.begin(), times.end());
        const auto at = [&](double q) { return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
        std::printf("browser: %s\n", chromium->name.c_str());
        for (int run = 0; run < starts; ++run)
            std::printf("start %d, first page at the server: over the pipe %.1f ms, bare Chromium %.1f ms\n", run + 1,
                        piped[static_cast<std::size_t>(run)], bare[static_cast<std::size_t>(run)]);
        std::printf("later site changes (%zu), call to request: median %.1f ms, 95th percentile %.1f ms, max %.1f ms\n",
                    times.size(), at(0.5), at(0.95), times.back());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "site_change_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
