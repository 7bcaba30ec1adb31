#include "RealParts.h"

#include "ChosenBrowser.h"

#include "platform/StandardError.h"
#include "platform/webdriver/RemoteWebDriverBrowser.h"
#include "platform/x11/X11Activity.h"
#include "platform/x11/X11Pointer.h"

namespace kestrova::app {

Parts RealParts(const SettingsStore& store)
{
    return Parts{
        .browserPlace = [&store](const std::optional<WebDriverChoice>& given) { return ChooseBrowserPlace(store, given); },
        .remoteBrowser = [](const WebDriverEndpoint& remote, bool headless,
                            const std::vector<std::string>& args) -> std::unique_ptr<OwnedBrowser> {
            // The program's own headless switch comes last, where it wins over any other.
            std::vector<std::string> all = args;
            if (headless)
                for (auto& arg : HeadlessArgs(remote.browser))
                    all.push_back(std::move(arg));
            return std::make_unique<RemoteWebDriverBrowser>(remote, std::move(all));
        },
        .localBrowser = [](bool headless, const std::vector<std::string>& args) -> std::unique_ptr<OwnedBrowser> {
            return std::make_unique<ChosenBrowser>(SystemBrowserSearch(), headless, args);
        },
        .screen = [] {
            auto pointer = std::make_unique<X11Pointer>();
            auto activity = std::make_unique<X11Activity>(*pointer);
            return Screen{std::move(pointer), std::move(activity)};
        },
        .modalDialog = QtWindowServices::modalDialog,
        .session = SessionKindHere(),
        .say = [](const QString& line) { SayOnStandardError(line.toStdString()); },
    };
}

} // namespace kestrova::app
