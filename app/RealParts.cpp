#include "RealParts.h"

#include "platform/browser/ChosenBrowser.h"
#include "platform/webdriver/RemoteWebDriverBrowser.h"
#include "platform/x11/X11Activity.h"
#include "platform/x11/X11Pointer.h"

#include <cstdio>
#include <cstdlib>

namespace kestrova::app {

Parts RealParts()
{
    return Parts{
        .browserPlace = ChooseBrowserPlace,
        .remoteBrowser = [](const WebDriverEndpoint& remote, bool headless) -> std::unique_ptr<OwnedBrowser> {
            return std::make_unique<RemoteWebDriverBrowser>(remote, headless ? HeadlessArgs(remote.browser)
                                                                             : std::vector<std::string>{});
        },
        .localBrowser = [](bool headless) -> std::unique_ptr<OwnedBrowser> {
            return std::make_unique<ChosenBrowser>(SystemBrowserSearch(), headless);
        },
        .screen = [] {
            auto pointer = std::make_unique<X11Pointer>();
            auto activity = std::make_unique<X11Activity>(*pointer);
            return Screen{std::move(pointer), std::move(activity)};
        },
        .modalDialog = QtWindowServices::modalDialog,
        .sessionType = std::getenv("XDG_SESSION_TYPE"),
        .say = [](const QString& line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); },
    };
}

} // namespace kestrova::app
