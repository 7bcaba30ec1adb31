#include "CommandLine.h"

#include "platform/Failure.h"
#include "platform/webdriver/WebDriverEndpoint.h"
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
    parser.addOptions({help, version, list, hours, minutes, start, pause, webdriver, headless, pointer});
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
    return presets;
}

} // namespace kestrova::app
