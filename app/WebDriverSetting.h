#pragma once
// Where runs find their browser: this machine's own, or a session on a WebDriver server elsewhere.
// A --webdriver on the command line holds for that start only; the Settings window's Browser page
// keeps a server in the settings store (beside the pause setting, readable by its owner alone),
// which every start without --webdriver then uses.
#include "app/CommandLine.h"
#include "platform/webdriver/WebDriverEndpoint.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kestrova {
class SettingsStore;
}

namespace kestrova::app {

struct BrowserPlace {
    std::optional<WebDriverEndpoint> remote; // empty: this machine's browser
    QStringList notes; // lines for standard error, none of which shows the credentials
};

// `given` is the command line's --webdriver, which holds for this start and leaves the settings
// file as it is; without it the kept one holds. Its notes also say when the store found the file
// readable by other accounts at start and the file keeps a password.
BrowserPlace ChooseBrowserPlace(const SettingsStore& store, const std::optional<WebDriverChoice>& given);

// The server the settings file keeps, as a person may see it.
struct KeptBrowser {
    QString url; // as written, with "***" for its user name and password; empty: this machine's browser
    QString name; // "Chrome on http://grid:4444"; empty when `url` names no server a run could use
};
KeptBrowser ReadKeptBrowser(const SettingsStore& store);

// Why a browser was not kept: the URL cannot be used, or the settings file cannot be written.
struct NotKept {
    bool urlAtFault = false;
    QString why;
};

// Keeps `typed` for later starts: a URL as --webdriver takes it, or with none this machine's
// browser. A "***" where the user name and password go stands for those kept already, so that the
// URL can be shown and given back without them.
std::optional<NotKept> KeepBrowser(SettingsStore& store, const std::optional<QString>& typed);

} // namespace kestrova::app
