#pragma once
// Where runs find their browser: this machine's own, or a session on a WebDriver server elsewhere
// that --webdriver named once and the settings file keeps (QSettings, beside the pause setting, in
// ~/.config/kestrova/kestrova.conf) until --webdriver local.
#include "app/CommandLine.h"
#include "platform/webdriver/WebDriverEndpoint.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kestrova::app {

struct BrowserPlace {
    std::optional<WebDriverEndpoint> remote; // empty: this machine's browser
    QStringList notes; // lines for standard error, none of which shows the credentials
};

// `given` is the command line's --webdriver, which is kept; without it the kept one holds. Needs
// the application's names set, as QSettings does.
BrowserPlace ChooseBrowserPlace(const std::optional<WebDriverChoice>& given);

} // namespace kestrova::app
