#pragma once
// The program's command line, read before any window or X connection exists, so that --help,
// --version and a bad option work with no display at all.
#include "platform/webdriver/WebDriverEndpoint.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kestrova::app {

// Where the cursor moves happen: the screen's own pointer, or a pointer inside the browser's page.
enum class PointerPlace { Screen, Page };

// A checked --webdriver, or the server the settings file keeps: the text as given (its credentials
// included) and the server it names, read once; an empty text, and no server, for this machine's
// browser again.
struct WebDriverChoice {
    // `given` as the settings file keeps it, empty for this machine's browser. Throws Failure, in
    // words that never hold the credentials, when it is not a URL a browser session can be asked of.
    WebDriverChoice(const QString& given);
    WebDriverChoice(const char* given) : WebDriverChoice(QString::fromUtf8(given)) {}
    // The value of --webdriver: "local", or such a URL (an empty one throws).
    static WebDriverChoice FromOption(const QString& value);
    // Whether `given` holds a password, which every account can read on a command line.
    bool passwordGiven() const;

    QString given;
    std::optional<WebDriverEndpoint> endpoint;

    bool operator==(const WebDriverChoice&) const = default;
};

// What the command line asks of the windows, applied as a user would do it by hand.
struct Presets {
    std::optional<QString> listFile = std::nullopt; // an absolute path to a readable regular file
    std::optional<QString> hours = std::nullopt; // texts for the hours and minutes boxes, each a number
    std::optional<QString> minutes = std::nullopt;
    bool start = false; // press Start once the main window is shown
    // "Pause while I use the computer" for this launch; the settings file keeps the person's choice.
    std::optional<bool> pauseWhileUsed = std::nullopt;
    // "Browse like a person" and its seconds on a page (whole, 1 to 3600) for this launch; the
    // settings file keeps the person's choice.
    std::optional<bool> likeAPerson = std::nullopt;
    std::optional<QString> dwell = std::nullopt;
    // The WebDriver server that runs of this start use, or this machine's browser; the settings file
    // is left as it is.
    std::optional<WebDriverChoice> webdriver = std::nullopt;
    // This machine's browser starts with no window.
    bool headless = false;
    // Added to the browser's command line, this machine's or the WebDriver session's, in the order
    // given, after the program's own; each checked already to undo nothing that keeps a run safe.
    std::vector<std::string> browserArgs = {};
    // Empty: the program picks what works on this display.
    std::optional<PointerPlace> pointer = std::nullopt;
    // A run with no window, no X connection and no tray, started at once; it implies headless
    // and the page's pointer.
    bool noWindow = false;
    // The holds for this launch; the settings file keeps the person's choice. A schedule given
    // (canonical text) turns "Keep to active hours" on; "off" turns it off and keeps the schedule.
    std::optional<bool> keepActiveHours = std::nullopt;
    std::optional<QString> activeHours = std::nullopt;
    std::optional<bool> pauseOnBattery = std::nullopt;
    std::optional<bool> pauseWhenFullScreen = std::nullopt;
    // "Keep the screen awake during a run" for this launch; the settings file keeps the choice.
    std::optional<bool> keepAwake = std::nullopt;
    // What the window's boxes would hold for such a run, by control name, in the order given:
    // texts as typed, check boxes as "1" or "0". Checked already with the boxes' own rules.
    std::vector<std::pair<std::string, std::string>> settings = {};

    bool operator==(const Presets&) const = default;
};

// The program ends at once: `text` goes to standard output when `status` is 0, otherwise to
// standard error.
struct EndWith {
    QString text;
    int status = 0;

    bool operator==(const EndWith&) const = default;
};

inline constexpr int kUsageStatus = 2;
// Where the password of a --webdriver server is looked for when neither its URL nor a credentials
// file gives one.
inline constexpr char kPasswordVariable[] = "KESTROVA_WEBDRIVER_PASSWORD";

// A value as a message repeats it: quoted, on one line and short, whatever the user gave.
QString Quoted(const QString& value);

// The one line that says a password given in the --webdriver URL can be read by every account.
QString PasswordOnCommandLineNote();
// Beyond this, hours and minutes together with the time stamp of a run's start could exceed the
// 32-bit seconds that a run counts in (about 68 years).
inline constexpr int kMostHours = 595000;

// `arguments` as main() has them, the program's own name first. Looks at the file system only to
// check the list file.
std::variant<Presets, EndWith> ParseCommandLine(const QStringList& arguments);

} // namespace kestrova::app
