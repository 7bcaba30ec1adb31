#include "CommandLine.h"

#include "platform/Failure.h"
#include "platform/webdriver/WebDriverEndpoint.h"
#include "settings/Catalogue.h"
#include "settings/Conversions.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cmath>
#include <string>
#include <string_view>

namespace kestrova::app {
namespace {

const QString kProgram = QStringLiteral("kestrova");

EndWith UsageError(const QString& what)
{
    return {kProgram + QStringLiteral(": ") + what + QStringLiteral(" Try 'kestrova --help'.\n"), kUsageStatus};
}

// A value as the user gave it, on one line: control characters would split the message.
QString Quoted(const QString& value)
{
    QString shown;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return QLatin1Char('\'') + shown + QLatin1Char('\'');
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

// "local", or a URL that a browser session can be asked of.
std::optional<QString> CheckWebDriver(const QString& value)
{
    if (value == QLatin1String("local"))
        return std::nullopt;
    try {
        ParseWebDriverEndpoint(value.toStdString());
        return std::nullopt;
    } catch (const Failure& failure) {
        const QString shown = QString::fromStdString(WithoutCredentials(value.toStdString()));
        return QStringLiteral("--webdriver: %1 %2").arg(Quoted(shown), QString::fromStdString(failure.what()));
    }
}

// An interval option of a run with no window: one box's seconds, or four for the advanced timing.
struct IntervalOption {
    QString option;
    Box fixed;
    bool advanced;
};

// The boxes that an interval option sets, with their texts, or why it cannot be used: the box's
// own rule with the mode box as the option's --*-random leaves it.
std::variant<std::vector<std::pair<std::string, std::string>>, QString>
CheckIntervals(const IntervalOption& option, const QString& value, bool randomized)
{
    const QStringList texts = option.advanced ? value.split(QLatin1Char(',')) : QStringList{value};
    if (texts.size() != (option.advanced ? 4 : 1))
        return QStringLiteral("--%1: %2 is not four numbers of seconds separated by commas.")
            .arg(option.option, Quoted(value));
    std::vector<std::pair<std::string, std::string>> boxes;
    for (int n = 0; n < texts.size(); ++n) {
        const BoxSetting& box = option.advanced ? AlternativeOf(option.fixed, n + 1) : SettingOf(option.fixed);
        const std::string text = texts[n].toStdString();
        if (const auto why = WhyUnusable(box, text, randomized))
            return QStringLiteral("--%1: %2.").arg(option.option, QString::fromStdString(*why));
        boxes.emplace_back(box.name, text);
    }
    return boxes;
}

QString HelpText(const QCommandLineParser& parser)
{
    QString text = parser.helpText();
    // Without an application object the parser knows no program name.
    text.replace(QStringLiteral("<executable_name>"), kProgram);
    return text;
}

} // namespace

PointerPlace ChoosePointerPlace(std::optional<PointerPlace> asked, bool browserOffScreen, const char* sessionType,
                                const std::function<bool()>& xPointerUsable)
{
    if (asked)
        return *asked;
    if (browserOffScreen || (sessionType && std::string_view(sessionType) == "wayland") || !xPointerUsable())
        return PointerPlace::Page;
    return PointerPlace::Screen;
}

std::variant<Presets, EndWith> ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Keeps web browsing going with nobody at the keyboard: sends a web browser to addresses drawn\n"
        "at random from a list and moves and clicks the mouse pointer, for a browsing time.\n"
        "The options preset the main window as if typed there; see kestrova(1)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and exit."));
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("Use the web addresses in FILE, one a line, in place of the built-in list."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption hours(QStringLiteral("hours"), QStringLiteral("Browse for N hours (with --minutes)."),
                                   QStringLiteral("N"));
    const QCommandLineOption minutes(QStringLiteral("minutes"),
                                     QStringLiteral("And N minutes, from 1 to 60 (the window's start value is 10)."),
                                     QStringLiteral("N"));
    const QCommandLineOption start(QStringLiteral("start"), QStringLiteral("Start browsing as soon as the window is shown."));
    const QCommandLineOption pause(QStringLiteral("pause-while-used"),
                                   QStringLiteral("Pause while I use the computer: on or off, for this launch only."),
                                   QStringLiteral("on|off"));
    const QCommandLineOption webdriver(
        QStringLiteral("webdriver"),
        QStringLiteral("Use a browser session on the WebDriver server or Selenium Grid at URL in place of this "
                       "machine's browser, from now on: http[s]://[USER:PASSWORD@]HOST[:PORT][/PATH], with "
                       "?browser=firefox for Firefox (Chrome otherwise). 'local' goes back to this machine's browser."),
        QStringLiteral("URL|local"));
    const QCommandLineOption headless(QStringLiteral("headless"),
                                      QStringLiteral("Start this machine's browser without a window; the mouse pointer "
                                                     "then moves inside the browser's page."));
    const QCommandLineOption pointer(
        QStringLiteral("pointer"),
        QStringLiteral("Move and click the screen's pointer, or a pointer inside the browser's page. Without it: "
                       "the page's with --headless or on a Wayland session or with no X pointer, else the screen's."),
        QStringLiteral("screen|page"));
    const QCommandLineOption noWindow(
        QStringLiteral("no-window"),
        QStringLiteral("Run at once with no window, no display and no tray (for servers and systemd), with this "
                       "machine's browser headless or the --webdriver session and the pointer inside the page. One "
                       "line an event goes to standard output; the program ends with status 0 when the browsing "
                       "time has passed, 1 when the browser is gone. The options below set the window's boxes."),
        QString());
    const QCommandLineOption siteInterval(QStringLiteral("site-interval"),
                                          QStringLiteral("Seconds between site changes (start value 10)."),
                                          QStringLiteral("S"));
    const QCommandLineOption siteIntervals(
        QStringLiteral("site-intervals"),
        QStringLiteral("Advanced timing: each wait between site changes is one of these four, drawn at random."),
        QStringLiteral("S1,S2,S3,S4"));
    const QCommandLineOption siteRandom(
        QStringLiteral("site-random"),
        QStringLiteral("Each wait between site changes is a random number of seconds up to the interval (at most 32767)."));
    const QCommandLineOption cursorInterval(QStringLiteral("cursor-interval"),
                                            QStringLiteral("Seconds between cursor moves (start value 10)."),
                                            QStringLiteral("S"));
    const QCommandLineOption cursorIntervals(
        QStringLiteral("cursor-intervals"),
        QStringLiteral("Advanced timing: each wait between cursor moves is one of these four, drawn at random."),
        QStringLiteral("S1,S2,S3,S4"));
    const QCommandLineOption cursorRandom(
        QStringLiteral("cursor-random"),
        QStringLiteral("Each wait between cursor moves is a random number of seconds up to the interval (at most 32767)."));
    const QCommandLineOption cursorPath(
        QStringLiteral("cursor-path"),
        QStringLiteral("The cursor moves along a sagging path, clicking every 20 steps, in place of a jump."));
    const QCommandLineOption click(QStringLiteral("click"),
                                   QStringLiteral("Click where a cursor jump lands (not on a path)."));
    const QCommandLineOption confine(
        QStringLiteral("confine"),
        QStringLiteral("Confine the cursor moves to PERCENT of their usual area (the window suggests 10 to 300)."),
        QStringLiteral("PERCENT"));
    parser.addOptions({help, version, list, hours, minutes, start, pause, webdriver, headless, pointer, noWindow,
                       siteInterval, siteIntervals, siteRandom, cursorInterval, cursorIntervals, cursorRandom,
                       cursorPath, click, confine});
    // "-platform" is one unknown option, not eight unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    if (!parser.parse(arguments))
        return UsageError(parser.errorText());
    if (parser.isSet(help))
        return EndWith{HelpText(parser), 0};
    if (parser.isSet(version))
        return EndWith{QStringLiteral("Kestrova " KESTROVA_VERSION "\n"), 0};
    if (!parser.positionalArguments().isEmpty())
        return UsageError(QStringLiteral("Unexpected argument %1.").arg(Quoted(parser.positionalArguments().first())));

    Presets presets;
    if (parser.isSet(list)) {
        const QString path = parser.value(list);
        if (const auto wrong = CheckListFile(path))
            return UsageError(*wrong);
        presets.listFile = QFileInfo(path).absoluteFilePath();
    }
    if (parser.isSet(hours)) {
        if (const auto wrong = CheckNumber(QStringLiteral("hours"), parser.value(hours), kMostHours))
            return UsageError(*wrong);
        presets.hours = parser.value(hours);
    }
    if (parser.isSet(minutes)) {
        // The minutes rule brings any number into 1 to 60, so only the text can be wrong.
        if (const auto wrong = CheckNumber(QStringLiteral("minutes"), parser.value(minutes), std::nullopt))
            return UsageError(*wrong);
        presets.minutes = parser.value(minutes);
    }
    presets.start = parser.isSet(start);
    if (parser.isSet(pause)) {
        const QString value = parser.value(pause);
        if (value != QLatin1String("on") && value != QLatin1String("off"))
            return UsageError(QStringLiteral("--pause-while-used: %1 is neither on nor off.").arg(Quoted(value)));
        presets.pauseWhileUsed = value == QLatin1String("on");
    }
    if (parser.isSet(webdriver)) {
        const QString value = parser.value(webdriver);
        if (const auto wrong = CheckWebDriver(value))
            return UsageError(*wrong);
        presets.webdriver = value == QLatin1String("local") ? QString() : value;
    }
    presets.headless = parser.isSet(headless);
    if (parser.isSet(pointer)) {
        const QString value = parser.value(pointer);
        if (value != QLatin1String("screen") && value != QLatin1String("page"))
            return UsageError(QStringLiteral("--pointer: %1 is neither screen nor page.").arg(Quoted(value)));
        presets.pointer = value == QLatin1String("page") ? PointerPlace::Page : PointerPlace::Screen;
    }
    presets.noWindow = parser.isSet(noWindow);
    const QList<const QCommandLineOption*> boxOptions{&siteInterval, &siteIntervals, &siteRandom, &cursorInterval,
                                                      &cursorIntervals, &cursorRandom, &cursorPath, &click, &confine};
    for (const QCommandLineOption* option : boxOptions)
        if (!presets.noWindow && parser.isSet(*option))
            return UsageError(QStringLiteral("--%1 goes with --no-window; the window has its own boxes.")
                                  .arg(option->names().first()));
    if (!presets.noWindow)
        return presets;
    if (presets.pointer == PointerPlace::Screen)
        return UsageError(QStringLiteral("--pointer: 'screen' cannot be used with --no-window."));
    presets.headless = true;
    presets.pointer = PointerPlace::Page;
    presets.start = true;

    auto& settings = presets.settings;
    const auto tick = [&settings](std::string_view box, bool on) { settings.emplace_back(box, on ? "1" : "0"); };
    const struct {
        const QCommandLineOption& fixed;
        const QCommandLineOption& four;
        const QCommandLineOption& random;
        Box box;
        std::string_view randomBox;
        std::string_view advancedBox;
    } intervals[] = {
        {siteInterval, siteIntervals, siteRandom, Box::TimeIntervalWeb, control::kRndmWebTime,
         control::kAdvancedTimingWeb},
        {cursorInterval, cursorIntervals, cursorRandom, Box::TimeIntervalCursor, control::kRandomCursorMove,
         control::kAdvancedTimingCursor},
    };
    for (const auto& interval : intervals) {
        const bool randomized = parser.isSet(interval.random);
        tick(interval.randomBox, randomized);
        tick(interval.advancedBox, parser.isSet(interval.four));
        // The start texts too: a randomized bound must fit where a fixed interval need not.
        const QCommandLineOption* given[] = {&interval.fixed, &interval.four};
        for (const QCommandLineOption* option : given) {
            const bool advanced = option == &interval.four;
            QString value = parser.value(*option);
            if (!parser.isSet(*option)) {
                QStringList starts;
                for (int n = 1; n <= (advanced ? 4 : 1); ++n)
                    starts << QString::fromUtf8(
                        (advanced ? AlternativeOf(interval.box, n) : SettingOf(interval.box)).startText);
                value = starts.join(QLatin1Char(','));
            }
            const auto boxes = CheckIntervals({option->names().first(), interval.box, advanced}, value, randomized);
            if (const auto* wrong = std::get_if<QString>(&boxes))
                return UsageError(*wrong);
            if (parser.isSet(*option))
                for (const auto& box : std::get<0>(boxes))
                    settings.push_back(box);
        }
    }
    tick(control::kAdvMouseClicks, parser.isSet(cursorPath));
    tick(control::kMouseClick, parser.isSet(click));
    tick(control::kConfineCursorMoves, parser.isSet(confine));
    if (parser.isSet(confine)) {
        const BoxSetting& box = SettingOf(Box::ConfineCursorMoves);
        const std::string text = parser.value(confine).toStdString();
        if (const auto why = WhyUnusable(box, text, true))
            return UsageError(QStringLiteral("--confine: %1.").arg(QString::fromStdString(*why)));
        settings.emplace_back(box.name, text);
    }
    return presets;
}

} // namespace kestrova::app
