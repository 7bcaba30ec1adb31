// Times ShowRandomSite with a live browser sent to loopback pages: the first change (which starts
// the driver and the browser) on its own, then the median and 95th percentile of the rest.
#include "platform/SystemClock.h"
#include "platform/SystemDice.h"
#include "platform/webdriver/WebDriverBrowser.h"
#include "sites/BrowserDriver.h"
#include "tests/platform/webdriver/LoopbackServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class QuietWindows final : public kestrova::WindowServices {
public:
    void yield() override {}
    [[noreturn]] void endProgram() override { throw std::runtime_error("the browser failed during the benchmark"); }
    void messageBox(std::string_view text, std::string_view) override
    {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    void closeWindow(kestrova::SecondaryWindow) override {}
    void restoreMainWindow() override {}
    void report(std::string_view line) override
    {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
};

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "site_change_bench needs an X display in DISPLAY\n");
        return 2;
    }
    const int changes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100;
    try {
        kestrova::test::LoopbackServer server;
        const auto listFile =
            std::filesystem::temp_directory_path() / ("kestrova-bench-list-" + std::to_string(::getpid()) + ".txt");
        {
            std::ofstream list(listFile, std::ios::binary);
            for (int i = 0; i < 20; ++i)
                list << server.url("/page" + std::to_string(i)) << "\r\n";
        }
        kestrova::SystemClock clock;
        kestrova::SystemDice dice;
        QuietWindows windows;
        kestrova::EventTiming timing(clock, dice, windows);
        kestrova::SiteList sites(timing);
        sites.LoadUrlFile(listFile.string());
        std::filesystem::remove(listFile);
        kestrova::WebDriverBrowser browser;
        browser.ensureAvailable();
        kestrova::BrowserDriver driver(sites, timing, browser, windows);

        auto start = std::chrono::steady_clock::now();
        const std::string first = driver.ShowRandomSite().value();
        const double firstMs = Milliseconds(std::chrono::steady_clock::now() - start);
        server.waitFor(first.substr(first.find('/', 8)), std::chrono::seconds(30));

        std::vector<double> times;
        for (int i = 1; i < changes; ++i) {
            start = std::chrono::steady_clock::now();
            driver.ShowRandomSite();
            times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        }
        start = std::chrono::steady_clock::now();
        driver.Quit();
        const double quitMs = Milliseconds(std::chrono::steady_clock::now() - start);

        std::sort(times.begin(), times.end());
        const auto at = [&](double q) { return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
        std::printf("browser: %s\n", browser.name().c_str());
        std::printf("first site change (driver and browser start): %.1f ms\n", firstMs);
        std::printf("later site changes (%zu): median %.1f ms, 95th percentile %.1f ms, max %.1f ms\n", times.size(),
                    at(0.5), at(0.95), times.back());
        std::printf("Quit: %.1f ms\n", quitMs);
        std::printf("page requests seen by the server: %zu\n", server.requests().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "site_change_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
