/*
 * Runs WhyRefusedBrowserArg over two tables: arguments that must come back with nullopt, and
 * arguments that must come back with a reason. Together they fix the rule that an argument passes
 * only if its name is on a list and its value has the form set for that name. Names are matched
 * whole and without regard to case, behind one dash or two. Each refused argument is paired with a
 * fragment of its message, so the second table also settles which check speaks first.
 */
#include "platform/browser/BrowserArgs.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrova;

TEST(BrowserArgs, TheSwitchesPeopleNeedPassWithValuesOfTheirForm)
{
    for (const char* arg : {
             "--window-size=1280,800", "-Window-Size=1,16384", "--window-position=-20,0", "--start-maximized",
             "--user-agent=Mozilla/5.0 (X11; Linux x86_64) Kestrova \"test\"", "--lang=de", "--LANG=pt-BR",
             "--lang=zh-Hant-TW", "--accept-lang=de-DE,de,en", "--proxy-server=http://proxy.example:3128",
             "--proxy-server=proxy:3128", "--proxy-server=socks5://[::1]:1080",
             "--proxy-server=http=a.example:80;https=b.example:8443,direct://", "--proxy-bypass-list=*.example.com;<local>,10.0.0.0/8",
             "--proxy-pac-url=https://intranet.example/proxy.pac", "--no-proxy-server", "--force-device-scale-factor=1.25",
             "--force-dark-mode", "--hide-scrollbars", "--mute-audio", "--disable-extensions", "--disable-gpu",
             "--disable-software-rasterizer", "--use-gl=swiftshader", "--use-angle=vulkan", "--no-sandbox",
             "-no-sandbox", "--disable-setuid-sandbox", "--disable-dev-shm-usage", "-width=1280", "--height=800"})
        EXPECT_EQ(WhyRefusedBrowserArg(arg), std::nullopt) << arg;
}

TEST(BrowserArgs, EverythingElseIsRefusedSayingWhy)
{
    struct Refused {
        const char* arg;
        // A part of the message, not all of it, so the wording around it can change without
        // touching the table.
        const char* why;
    };
    // Neighbouring cases mark the borders. A width of 0 is refused where 1 passes above, and a
    // position of --1 where -20 passes. Port 99999 lies beyond 65535, the highest there is.
    // --window-sizes fails although it begins like a listed name, and --disable-gpu= fails because
    // the equals sign alone counts as giving a value. The tab in --lang=de\t--user-data-dir=/x is
    // reported as a control character and not as a bad TAG, so that check has to come before the
    // one on the value's form.
    const Refused cases[] = {
        // Not on the list: programs run for every process, another profile, a port, the popup blocker.
        {"--renderer-cmd-prefix=/tmp/x.sh", "is not one of the switches"},
        {"--utility-cmd-prefix=/tmp/x.sh", "is not one of the switches"},
        {"--gpu-launcher=/tmp/x.sh", "is not one of the switches"},
        {"--browser-subprocess-path=/tmp/x", "is not one of the switches"},
        {"--zygote-cmd-prefix=/tmp/x.sh", "is not one of the switches"},
        {"--profile-directory=../..", "is not one of the switches"},
        {"--user-data-dir=/home/ann/.config/chromium", "is not one of the switches"},
        {"--remote-debugging-port=9222", "is not one of the switches"},
        {"--Remote-Debugging-Pipe", "is not one of the switches"},
        {"--disable-popup-blocking", "is not one of the switches"},
        {"--ignore-certificate-errors", "is not one of the switches"},
        {"--incognito", "is not one of the switches"},
        {"-profile", "is not one of the switches"},
        {"-P", "is not one of the switches"},
        {"-start-debugger-server", "is not one of the switches"},
        {"-private-window", "is not one of the switches"},
        {"--headless", "is not one of the switches"},
        {"--window-sizes=1,1", "is not one of the switches"},
        // A value of the wrong form, or a value where none is taken.
        {"--window-size", "is not --window-size=WIDTH,HEIGHT, with two whole numbers"},
        {"--window-size=0,800", "is not --window-size=WIDTH,HEIGHT"},
        {"--window-size=1280x800", "is not --window-size=WIDTH,HEIGHT"},
        {"--window-size=1280,800,3", "is not --window-size=WIDTH,HEIGHT"},
        {"--window-size=99999999999,1", "is not --window-size=WIDTH,HEIGHT"},
        {"--window-position=--1,0", "is not --window-position=X,Y"},
        {"--lang=../../etc", "is not --lang=TAG"},
        {"--lang=de DE", "is not --lang=TAG"},
        {"--lang=", "is not --lang=TAG"},
        {"--accept-lang=de,,en", "is not --accept-lang=TAG,TAG"},
        {"--proxy-server=http://user:pw@proxy:3128", "is not --proxy-server="},
        {"--proxy-server=proxy:3128 --renderer-cmd-prefix=x", "is not --proxy-server="},
        {"--proxy-server=proxy:99999", "is not --proxy-server="},
        {"--proxy-server=file=proxy:80", "is not --proxy-server="},
        {"--proxy-server=", "is not --proxy-server="},
        {"--proxy-bypass-list=a b", "is not --proxy-bypass-list=HOSTS"},
        {"--proxy-pac-url=file:///tmp/p.pac", "is not --proxy-pac-url=URL"},
        {"--proxy-pac-url=data:text/plain,x", "is not --proxy-pac-url=URL"},
        {"--force-device-scale-factor=0", "is not --force-device-scale-factor=N"},
        {"--force-device-scale-factor=1e2", "is not --force-device-scale-factor=N"},
        {"--force-device-scale-factor=11", "is not --force-device-scale-factor=N"},
        {"--use-gl=../../lib.so", "is not --use-gl=NAME"},
        {"--user-agent=", "is not --user-agent=TEXT"},
        {"--user-agent=caf\xC3\xA9", "is not --user-agent=TEXT"},
        {"-width=0", "is not -width=N"},
        {"--no-sandbox=1", "--no-sandbox takes no value."},
        {"--disable-gpu=", "--disable-gpu takes no value."},
        // Not one option: an address to open, an empty word, dashes alone, a second option in it.
        {"http://example.com", "is not an option starting with '-'"},
        {"", "is not an option starting with '-'"},
        {"-", "is not an option starting with '-'"},
        {"---lang=de", "is not an option starting with '-' or '--'"},
        {"--lang=de\t--user-data-dir=/x", "holds a control character"},
        {"--user-agent=a\nb", "holds a control character"},
    };
    for (const auto& c : cases) {
        const auto why = WhyRefusedBrowserArg(c.arg);
        // Must be an ASSERT, because the next line reads through the optional, which is undefined
        // when it is empty. The price is that the first argument wrongly let through ends the
        // test, while a wrong message lets the other cases run.
        ASSERT_TRUE(why.has_value()) << c.arg;
        EXPECT_NE(why->find(c.why), std::string::npos) << c.arg << ": " << *why;
    }
}
