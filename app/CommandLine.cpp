#include "CommandLine.h"

#include "NoWindowBoxes.h"

#include "platform/Failure.h"
#include "platform/ShownValue.h"
#include "platform/browser/BrowserArgs.h"
#include "platform/webdriver/WebDriverEndpoint.h"
#include "settings/Catalogue.h"
#include "settings/Conversions.h"
#include "timing/ActiveHours.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace kestrova::app {

QString Quoted(const QString& value)
{
    return QLatin1Char('\'') + QString::fromStdString(ShownValue(value.toStdString())) + QLatin1Char('\'');
}

namespace {

const QString kProgram = QStringLiteral("kestrova");

EndWith UsageError(const QString& what)
{
    return {kProgram + QStringLiteral(": ") + what + QStringLiteral(" Try 'kestrova --help'.\n"), kUsageStatus};
}

std::optional<double> NumberOf(const QString& text)
{
    try {
        return TextToDouble(text.toStdString());
    } catch (const Failure&) {
        return std::nullopt;
    }
}

// Only a text that the box's typing rule takes as a number: the rules leave other text alone, and
// a run could not start from it.
std::optional<QString> CheckNumber(const QString& option, const QString& text, std::optional<double> most)
{
    const auto value = NumberOf(text);
    if (!value)
        return QStringLiteral("--%1: %2 is not a number.").arg(option, Quoted(text));
    if (most && std::nearbyint(*value) > *most)
        return QStringLiteral("--%1: %2 is too large; the most is %3.").arg(option, Quoted(text)).arg(*most);
    return std::nullopt;
}

std::optional<QString> CheckListFile(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("--list needs a file name.");
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("--list: %1 does not exist.").arg(Quoted(path));
    if (!file.isFile())
        return QStringLiteral("--list: %1 is not a regular file.").arg(Quoted(path));
    if (!file.isReadable())
        return QStringLiteral("--list: %1 cannot be read.").arg(Quoted(path));
    return std::nullopt;
}

// Which runs an option is for: a box of the run with no window is set in the window itself.
enum class Runs { Any, NoWindowOnly };

// Sets the presets from an option given with `value` (empty for a switch), or says why it cannot.
using Setter = std::optional<QString> (*)(const QString& value, Presets& presets);

struct Option {
    const char* name;
    char letter; // its one-letter form, if any
    const char* valueName; // null for a switch
    Runs runs;
    Setter set; // null: read by the run's builder (or --help and --version, read first)
    const char* description;
};

std::optional<QString> SetListFile(const QString& path, Presets& presets)
{
    if (const auto wrong = CheckListFile(path))
        return wrong;
    presets.listFile = QFileInfo(path).absoluteFilePath();
    return std::nullopt;
}

std::optional<QString> SetHours(const QString& text, Presets& presets)
{
    if (const auto wrong = CheckNumber(QStringLiteral("hours"), text, kMostHours))
        return wrong;
    presets.hours = text;
    return std::nullopt;
}

// The minutes rule brings any number into 1 to 60, so only the text can be wrong.
std::optional<QString> SetMinutes(const QString& text, Presets& presets)
{
    if (const auto wrong = CheckNumber(QStringLiteral("minutes"), text, std::nullopt))
        return wrong;
    presets.minutes = text;
    return std::nullopt;
}

// The boxes keep a minutes value above 0 that rounds to no minute (the rule mends only 0 and less),
// and the hours box starts at 0: such a run would end as it starts, saying nothing.
std::optional<QString> CheckBrowsingTime(const Presets& presets)
{
    if (!presets.minutes)
        return std::nullopt;
    const double minutes = NumberOf(*presets.minutes).value_or(1);
    const double hours = presets.hours ? NumberOf(*presets.hours).value_or(1) : 0;
    if (minutes <= 0 || std::nearbyint(minutes) >= 1 || std::nearbyint(hours) >= 1)
        return std::nullopt;
    return QStringLiteral("--minutes: %1 rounds to no minute and the hours to none: there is no browsing time.")
        .arg(Quoted(*presets.minutes));
}

// on or off, into one of the presets' switches for this launch.
template <std::optional<bool> Presets::*setting>
std::optional<QString> SetOnOff(const QString& value, Presets& presets, const char* option)
{
    if (value != QLatin1String("on") && value != QLatin1String("off"))
        return QStringLiteral("--%1: %2 is neither on nor off.").arg(QLatin1String(option), Quoted(value));
    presets.*setting = value == QLatin1String("on");
    return std::nullopt;
}

std::optional<QString> SetPauseWhileUsed(const QString& value, Presets& presets)
{
    return SetOnOff<&Presets::pauseWhileUsed>(value, presets, "pause-while-used");
}

std::optional<QString> SetLikeAPerson(const QString& value, Presets& presets)
{
    return SetOnOff<&Presets::likeAPerson>(value, presets, "like-a-person");
}

// Whole seconds as digits only: the box would round a fraction, the option says what it means. The
// range is the box's own.
std::optional<QString> SetDwell(const QString& value, Presets& presets)
{
    const bool digits =
        !value.isEmpty() && std::all_of(value.begin(), value.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    if (!digits || WhyUnusable(SettingOf(Box::Dwell), value.toStdString(), true))
        return QStringLiteral("--dwell: %1 is not a whole number of seconds from %2 to %3.")
            .arg(Quoted(value))
            .arg(kLeastDwell)
            .arg(kMostDwell);
    presets.dwell = value;
    return std::nullopt;
}

std::optional<QString> SetPauseOnBattery(const QString& value, Presets& presets)
{
    return SetOnOff<&Presets::pauseOnBattery>(value, presets, "pause-on-battery");
}

std::optional<QString> SetPauseWhenFullScreen(const QString& value, Presets& presets)
{
    return SetOnOff<&Presets::pauseWhenFullScreen>(value, presets, "pause-when-full-screen");
}

std::optional<QString> SetKeepAwake(const QString& value, Presets& presets)
{
    return SetOnOff<&Presets::keepAwake>(value, presets, "keep-awake");
}

// A schedule, kept in its canonical text, or "off". A blank one would never let a run act.
std::optional<QString> SetActiveHours(const QString& value, Presets& presets)
{
    presets.keepActiveHours = value != QLatin1String("off");
    if (!*presets.keepActiveHours)
        return std::nullopt;
    if (value.trimmed().isEmpty())
        return QStringLiteral("--active-hours: %1 is empty; give days and times, such as 'Mon-Fri 08:30-17:30', or off.")
            .arg(Quoted(value));
    try {
        presets.activeHours = QString::fromStdString(ActiveHours::parse(value.toStdString()).text());
        return std::nullopt;
    } catch (const Failure& failure) {
        std::string why = failure.what();
        constexpr std::string_view kPrefix = "Active hours: ";
        if (why.starts_with(kPrefix))
            why.erase(0, kPrefix.size());
        // On one line whatever the value held.
        std::replace_if(why.begin(), why.end(), [](char c) { return c >= 0 && c < 0x20; }, ' ');
        if (!why.ends_with('.'))
            why += '.';
        return QStringLiteral("--active-hours: %1").arg(QString::fromStdString(why));
    }
}

// "local", or a URL that a browser session can be asked of.
std::optional<QString> SetWebDriver(const QString& value, Presets& presets)
{
    try {
        presets.webdriver = WebDriverChoice::FromOption(value);
        return std::nullopt;
    } catch (const Failure& failure) {
        const QString shown = QString::fromStdString(WithoutCredentials(value.toStdString()));
        return QStringLiteral("--webdriver: %1 %2").arg(Quoted(shown), QString::fromStdString(failure.what()));
    }
}

std::optional<QString> SetPointer(const QString& value, Presets& presets)
{
    if (value != QLatin1String("screen") && value != QLatin1String("page"))
        return QStringLiteral("--pointer: %1 is neither screen nor page.").arg(Quoted(value));
    presets.pointer = value == QLatin1String("page") ? PointerPlace::Page : PointerPlace::Screen;
    return std::nullopt;
}

// Each --browser-arg in turn, so that the first one refused is the one named.
std::optional<QString> SetBrowserArgs(const QStringList& values, Presets& presets)
{
    for (const QString& value : values) {
        if (const auto why = WhyRefusedBrowserArg(value.toStdString()))
            return QStringLiteral("--browser-arg: %1 %2").arg(Quoted(value), QString::fromStdString(*why));
        presets.browserArgs.push_back(value.toStdString());
    }
    return std::nullopt;
}

// A password given in the --webdriver URL stays: it is said at the start that every account can
// read it there. Otherwise it comes from a file of the person's alone or from the environment,
// which no other account can read.
std::optional<QString> SetCredentials(const QCommandLineParser& parser, Presets& presets)
{
    const QString option = QStringLiteral("webdriver-credentials");
    const bool fromFile = parser.isSet(option);
    if (!presets.webdriver || !presets.webdriver->endpoint)
        return fromFile ? std::optional(QStringLiteral("--webdriver-credentials goes with --webdriver URL.")) : std::nullopt;
    WebDriverEndpoint& endpoint = *presets.webdriver->endpoint;
    if (fromFile && !endpoint.password.empty())
        return QStringLiteral("--webdriver-credentials: the --webdriver URL holds a password already.");
    if (fromFile) {
        const QString path = parser.value(option);
        try {
            const WebDriverCredentials credentials = ReadCredentialsFile(path.toStdString());
            if (!endpoint.user.empty() && endpoint.user != credentials.user)
                return QStringLiteral("--webdriver-credentials: %1 names another user than the --webdriver URL.")
                    .arg(Quoted(path));
            endpoint.user = credentials.user;
            endpoint.password = credentials.password;
        } catch (const Failure& failure) {
            return QStringLiteral("--webdriver-credentials: %1 %2").arg(Quoted(path), QString::fromStdString(failure.what()));
        }
    } else if (endpoint.password.empty()) {
        endpoint.password = qEnvironmentVariable(kPasswordVariable).toStdString();
    }
    return std::nullopt;
}

template <bool Presets::*flag>
std::optional<QString> Switch(const QString&, Presets& presets)
{
    presets.*flag = true;
    return std::nullopt;
}

const char kDescription[] =
    "Keeps web browsing going with nobody at the keyboard: sends a web browser to addresses drawn\n"
    "at random from a list and moves and clicks the mouse pointer, for a browsing time.\n"
    "The options preset the main window and the Settings window as if set there, for one start; see kestrova(1).";

// Every option, in the order --help lists them and their values are checked.
const Option kOptions[] = {
    {"help", 'h', nullptr, Runs::Any, nullptr, "Show this help and exit."},
    {"version", 'v', nullptr, Runs::Any, nullptr, "Show the program's version and exit."},
    {"list", 0, "FILE", Runs::Any, SetListFile,
     "Use the web addresses in FILE, one a line, in place of the built-in list: http or https only (a line "
     "without a scheme is taken as http); other lines are left out with a note."},
    {"hours", 0, "N", Runs::Any, SetHours, "Browse for N hours (with --minutes), on the wall: time the machine sleeps counts too."},
    {"minutes", 0, "N", Runs::Any, SetMinutes, "And N minutes, from 1 to 60 (the window's start value is 10); with no hours, a fraction that rounds to "
     "no minute is refused."},
    {"start", 0, nullptr, Runs::Any, Switch<&Presets::start>, "Start browsing as soon as the window is shown."},
    {"pause-while-used", 0, "on|off", Runs::Any, SetPauseWhileUsed,
     "Pause while I use the computer: on or off, for this launch only; on cannot go with --no-window."},
    {"like-a-person", 0, "on|off", Runs::Any, SetLikeAPerson,
     "Browse like a person: on or off, for this launch only. Each page is scrolled and read, and left by a link of "
     "the same site, clicked by the page's own pointer; never a link to another site, a download, a new window, a "
     "script, mail or a form. The browser enforces it: a press may load only its link's page."},
    {"dwell", 0, "S", Runs::Any, SetDwell,
     "While browsing like a person: the median seconds on a page, a whole number from 1 to 3600 (start value 20), "
     "for this launch only."},
    {"webdriver", 0, "URL|local", Runs::Any, SetWebDriver,
     "Use a browser session on the WebDriver server or Selenium Grid at URL in place of this machine's browser, "
     "for this start: http[s]://[USER:PASSWORD@]HOST[:PORT][/PATH], with ?browser=firefox for Firefox (Chrome "
     "otherwise). 'local' uses this machine's browser for this start. The Settings window's Browser page keeps a "
     "server for later starts."},
    {"webdriver-credentials", 0, "FILE", Runs::Any, nullptr,
     "Read the --webdriver server's user name and password from FILE, as user:password on its first line; FILE "
     "must be your own, readable by you alone. Without it, the password is taken from the environment variable "
     "KESTROVA_WEBDRIVER_PASSWORD, for the user that the URL names; one written in the URL is read by every "
     "account on this machine."},
    {"headless", 0, nullptr, Runs::Any, Switch<&Presets::headless>,
     "Start the browser without a window, this machine's or the WebDriver session's; the mouse pointer then moves "
     "inside the browser's page."},
    {"browser-arg", 0, "ARG", Runs::Any, nullptr,
     "Pass ARG to the browser, this machine's or the WebDriver session's, after the program's own; repeat it for "
     "more. Write it as --browser-arg=ARG. Only these switches are passed, with one dash or two, in any case, each "
     "with a value of its form: --window-size=WIDTH,HEIGHT, --window-position=X,Y, --start-maximized, "
     "--user-agent=TEXT, --lang=TAG, --accept-lang=TAG,TAG, --proxy-server=[SCHEME://]HOST:PORT, "
     "--proxy-bypass-list=HOSTS, --proxy-pac-url=URL, --no-proxy-server, --force-device-scale-factor=N, "
     "--force-dark-mode, --hide-scrollbars, --mute-audio, --disable-extensions, --disable-gpu, "
     "--disable-software-rasterizer, --use-gl=NAME, --use-angle=NAME, --no-sandbox, --disable-setuid-sandbox, "
     "--disable-dev-shm-usage, and Firefox's -width=N and -height=N."},
    {"pointer", 0, "screen|page", Runs::Any, SetPointer,
     "Move and click the screen's pointer, or a pointer inside the browser's page. Without it: the page's with "
     "--headless, on a WebDriver server, on a Wayland session or with no X pointer, else the screen's."},
    {"active-hours", 0, "SPEC|off", Runs::Any, SetActiveHours,
     "Keep to active hours, for this launch only: outside them a run holds its events. SPEC is days with time "
     "ranges, such as 'Mon-Fri 08:30-12:00,13:00-17:30; Sat 22:00-02:00'; off turns the schedule off."},
    {"pause-on-battery", 0, "on|off", Runs::Any, SetPauseOnBattery,
     "Pause on battery: on or off, for this launch only."},
    {"pause-when-full-screen", 0, "on|off", Runs::Any, SetPauseWhenFullScreen,
     "Pause while another program is full screen (X11): on or off, for this launch only; on cannot go with "
     "--no-window."},
    {"keep-awake", 0, "on|off", Runs::Any, SetKeepAwake,
     "Keep the screen awake during a run: on or off, for this launch only. While a run acts, the desktop is asked "
     "through its portal or org.freedesktop.ScreenSaver not to blank or lock the screen for idleness; not while the "
     "run is paused or held."},
    {"no-window", 0, nullptr, Runs::Any, Switch<&Presets::noWindow>,
     "Run at once with no window, no display and no tray (for servers and systemd), with this machine's browser "
     "headless or the --webdriver session and the pointer inside the page. One line an event goes to standard "
     "output (a cursor move's once the browser carried it out); the program ends with status 0 when the browsing time has passed, 1 when the browser is gone. The "
     "options below set the window's boxes."},
    {"site-interval", 0, "S", Runs::NoWindowOnly, nullptr, "Seconds between site changes, at least 1 (start value 10)."},
    {"site-intervals", 0, "S1,S2,S3,S4", Runs::NoWindowOnly, nullptr,
     "Advanced timing: each wait between site changes is one of these four, drawn at random."},
    {"site-random", 0, nullptr, Runs::NoWindowOnly, nullptr,
     "Each wait between site changes is a random number of seconds up to the interval (at most 32767)."},
    {"cursor-interval", 0, "S", Runs::NoWindowOnly, nullptr, "Seconds between cursor moves, at least 1 (start value 10)."},
    {"cursor-intervals", 0, "S1,S2,S3,S4", Runs::NoWindowOnly, nullptr,
     "Advanced timing: each wait between cursor moves is one of these four, drawn at random."},
    {"cursor-random", 0, nullptr, Runs::NoWindowOnly, nullptr,
     "Each wait between cursor moves is a random number of seconds up to the interval (at most 32767)."},
    {"cursor-path", 0, nullptr, Runs::NoWindowOnly, nullptr,
     "The cursor moves along a sagging path, clicking every 20 steps, in place of a jump."},
    {"click", 0, nullptr, Runs::NoWindowOnly, nullptr, "Click where a cursor jump lands (not on a path)."},
    {"confine", 0, "PERCENT", Runs::NoWindowOnly, nullptr,
     "Confine the cursor moves to PERCENT of their usual area, 10 to 300."},
};

QCommandLineOption QtOption(const Option& option)
{
    QStringList names;
    if (option.letter != 0)
        names << QString(QLatin1Char(option.letter));
    names << QString::fromUtf8(option.name);
    return QCommandLineOption(names, QString::fromUtf8(option.description),
                              option.valueName ? QString::fromUtf8(option.valueName) : QString());
}

// The windowed run: its boxes are the window's own.
std::variant<Presets, EndWith> ForTheWindow(const QCommandLineParser& parser, Presets presets)
{
    for (const Option& option : kOptions)
        if (option.runs == Runs::NoWindowOnly && parser.isSet(QString::fromUtf8(option.name)))
            return UsageError(QStringLiteral("--%1 goes with --no-window; the window has its own boxes.")
                                  .arg(QString::fromUtf8(option.name)));
    return presets;
}

// The run with no window: headless, on the page's pointer, started at once, with the boxes that
// the window would hold.
std::variant<Presets, EndWith> ForNoWindow(const QCommandLineParser& parser, Presets presets)
{
    if (presets.pointer == PointerPlace::Screen)
        return UsageError(QStringLiteral("--pointer: 'screen' cannot be used with --no-window."));
    // Nobody's input and no display are watched there: such a pause would never come.
    if (presets.pauseWhileUsed == true)
        return UsageError(QStringLiteral("--pause-while-used: 'on' cannot be used with --no-window, which watches "
                                         "nobody's input."));
    if (presets.pauseWhenFullScreen == true)
        return UsageError(QStringLiteral("--pause-when-full-screen: 'on' cannot be used with --no-window, which "
                                         "has no display to watch."));
    presets.headless = true;
    presets.pointer = PointerPlace::Page;
    presets.start = true;

    if (const auto wrong = SetNoWindowBoxes(parser, presets))
        return UsageError(*wrong);
    return presets;
}

QString HelpText(const QCommandLineParser& parser)
{
    QString text = parser.helpText();
    // Without an application object the parser knows no program name.
    text.replace(QStringLiteral("<executable_name>"), kProgram);
    return text;
}

} // namespace

WebDriverChoice::WebDriverChoice(const QString& given) : given(given)
{
    if (!given.isEmpty())
        endpoint = ParseWebDriverEndpoint(given.toStdString());
}

bool WebDriverChoice::passwordGiven() const
{
    return !given.isEmpty() && !ParseWebDriverEndpoint(given.toStdString()).password.empty();
}

QString PasswordOnCommandLineNote()
{
    return QStringLiteral("kestrova: the password in the --webdriver URL can be read by every account on this "
                          "machine, in the program's command line; give it in %1 or in a file named by "
                          "--webdriver-credentials.")
        .arg(QString::fromUtf8(kPasswordVariable));
}

WebDriverChoice WebDriverChoice::FromOption(const QString& value)
{
    WebDriverChoice choice(QString{});
    if (value != QLatin1String("local")) {
        choice.endpoint = ParseWebDriverEndpoint(value.toStdString());
        choice.given = value;
    }
    return choice;
}

std::variant<Presets, EndWith> ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    for (const Option& option : kOptions)
        parser.addOption(QtOption(option));
    // "-platform" is one unknown option, not eight unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    if (!parser.parse(arguments))
        return UsageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        return EndWith{HelpText(parser), 0};
    if (parser.isSet(QStringLiteral("version")))
        return EndWith{QStringLiteral("Kestrova " KESTROVA_VERSION "\n"), 0};
    if (!parser.positionalArguments().isEmpty())
        return UsageError(QStringLiteral("Unexpected argument %1.").arg(Quoted(parser.positionalArguments().first())));

    Presets presets;
    for (const Option& option : kOptions) {
        const QString name = QString::fromUtf8(option.name);
        if (option.set && parser.isSet(name))
            if (const auto wrong = option.set(parser.value(name), presets))
                return UsageError(*wrong);
    }
    if (const auto wrong = CheckBrowsingTime(presets))
        return UsageError(*wrong);
    if (const auto wrong = SetBrowserArgs(parser.values(QStringLiteral("browser-arg")), presets))
        return UsageError(*wrong);
    if (const auto wrong = SetCredentials(parser, presets))
        return UsageError(*wrong);
    return presets.noWindow ? ForNoWindow(parser, std::move(presets)) : ForTheWindow(parser, std::move(presets));
}

} // namespace kestrova::app
