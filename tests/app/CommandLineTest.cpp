#include "app/CommandLine.h"
#include "platform/browser/BrowserArgs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kestrova::app {
namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QFile file(list());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("http://127.0.0.1/\r\n");
    }
    QString list() const { return m_folder.filePath(QStringLiteral("sites.txt")); }

    static std::variant<Presets, EndWith> parse(QStringList arguments)
    {
        arguments.prepend(QStringLiteral("kestrova"));
        return ParseCommandLine(arguments);
    }

    QTemporaryDir m_folder;
};

struct Good {
    QStringList arguments;
    Presets expected;
};

TEST_F(CommandLineTest, GoodValuesBecomePresetsAsTyped)
{
    // Numbers go to the boxes as given: the boxes' typing rules decide what they become.
    const std::vector<Good> cases{
        {{}, {}},
        {{"--start"}, {.start = true}},
        {{"--hours", "2", "--minutes", "30"}, {.hours = "2", .minutes = "30"}},
        {{"--hours=1.5", "--minutes=0.4"}, {.hours = "1.5", .minutes = "0.4"}},
        {{"--hours", "-2", "--minutes", "75"}, {.hours = "-2", .minutes = "75"}},
        {{"--hours", " 7 "}, {.hours = " 7 "}},
        {{"--hours", "595000"}, {.hours = "595000"}},
        {{"--minutes", "1e300"}, {.minutes = "1e300"}},
        {{"--hours", "1", "--hours", "3"}, {.hours = "3"}},
        // A browsing time of at least a minute once the boxes round it.
        {{"--hours", "0", "--minutes", "0.6"}, {.hours = "0", .minutes = "0.6"}},
        {{"--hours", "0.5001", "--minutes", "0.4"}, {.hours = "0.5001", .minutes = "0.4"}},
        {{"--minutes", "0"}, {.minutes = "0"}}, // the box makes it 1
        {{"--pause-while-used", "off"}, {.pauseWhileUsed = false}},
        {{"--pause-while-used=on", "--start"}, {.start = true, .pauseWhileUsed = true}},
        {{"--like-a-person", "on", "--dwell", "45"}, {.likeAPerson = true, .dwell = "45"}},
        {{"--like-a-person=off", "--dwell=1"}, {.likeAPerson = false, .dwell = "1"}},
        {{"--dwell", "3600"}, {.dwell = "3600"}},
        {{"--webdriver", "http://grid.example:4444"}, {.webdriver = "http://grid.example:4444"}},
        {{"--webdriver=https://ann:s3cret@grid.example/wd/hub?browser=firefox"},
         {.webdriver = "https://ann:s3cret@grid.example/wd/hub?browser=firefox"}},
        {{"--webdriver", "local"}, {.webdriver = ""}},
        {{"--headless", "--start"}, {.start = true, .headless = true}},
        {{"--pointer", "page"}, {.pointer = PointerPlace::Page}},
        {{"--headless", "--pointer=screen"}, {.headless = true, .pointer = PointerPlace::Screen}},
        // What a Grid user needs, in the order given, in either form of the option.
        {{"--browser-arg=--proxy-server=http://proxy.example:3128", "--browser-arg", "--lang=de",
          "--browser-arg=--window-size=1024,768", "--browser-arg=--no-sandbox", "--browser-arg=-width=1024"},
         {.browserArgs = {"--proxy-server=http://proxy.example:3128", "--lang=de", "--window-size=1024,768",
                          "--no-sandbox", "-width=1024"}}},
        // A user agent is one argument of the browser's, spaces and all.
        {{"--browser-arg=--user-agent=Kestrova --user-data-dir=/x"},
         {.browserArgs = {"--user-agent=Kestrova --user-data-dir=/x"}}},
        // A schedule is kept in its canonical text; off keeps none and turns the switch off.
        {{"--active-hours", "mon-fri 8:30-12:00"}, {.keepActiveHours = true, .activeHours = "Mon-Fri 08:30-12:00"}},
        {{"--active-hours", "off"}, {.keepActiveHours = false}},
        {{"--pause-on-battery", "on", "--pause-when-full-screen=off"},
         {.pauseOnBattery = true, .pauseWhenFullScreen = false}},
        {{"--keep-awake", "off"}, {.keepAwake = false}},
        {{"--keep-awake=on", "--start"}, {.start = true, .keepAwake = true}},
    };
    for (const auto& c : cases) {
        const auto outcome = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<Presets>(outcome)) << c.arguments.join(' ').toStdString()
                                                              << ": " << std::get<EndWith>(outcome).text.toStdString();
        EXPECT_EQ(std::get<Presets>(outcome), c.expected) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(CommandLineTest, ListFileIsKeptAsAnAbsolutePath)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    const auto outcome = parse({"--list", "sites.txt", "--start"});
    QDir::setCurrent(previous);
    ASSERT_TRUE(std::holds_alternative<Presets>(outcome));
    EXPECT_EQ(std::get<Presets>(outcome), (Presets{.listFile = list(), .start = true}));
}

struct NoWindowCase {
    QStringList arguments;
    std::map<std::string, std::string> boxes; // some of the settings the run gets, by control name
};

TEST_F(CommandLineTest, NoWindowStartsHeadlessOnThePagesPointerWithTheBoxesTheOptionsGive)
{
    const std::vector<NoWindowCase> cases{
        // The check boxes as the window starts; the texts left to the catalogue's start values.
        {{},
         {{"chkRndmWebTime", "0"}, {"chkAdvancedTimingWeb", "0"}, {"chkRandomCursorMove", "0"},
          {"chkAdvancedTimingCursor", "0"}, {"chkAdvMouseClicks", "0"}, {"chkMouseClick", "0"},
          {"ChkConfineCursorMoves", "0"}}},
        {{"--site-interval", "5", "--cursor-interval=40000"},
         {{"txtTimeIntervalWeb", "5"}, {"txtTimeIntervalCursor", "40000"}, {"chkRndmWebTime", "0"}}},
        {{"--site-random", "--site-interval", "32767"}, {{"chkRndmWebTime", "1"}, {"txtTimeIntervalWeb", "32767"}}},
        {{"--site-intervals", "1,2,3,4"},
         {{"chkAdvancedTimingWeb", "1"}, {"txtWebTime1", "1"}, {"txtWebTime2", "2"}, {"txtWebTime3", "3"},
          {"txtWebTime4", "4"}}},
        {{"--cursor-intervals", "9,8,7,6", "--cursor-random"},
         {{"chkAdvancedTimingCursor", "1"}, {"chkRandomCursorMove", "1"}, {"txtCursorTime1", "9"},
          {"txtCursorTime4", "6"}}},
        {{"--cursor-path", "--click", "--confine", "50"},
         {{"chkAdvMouseClicks", "1"}, {"chkMouseClick", "1"}, {"ChkConfineCursorMoves", "1"},
          {"txtConfineCursorMoves", "50"}}},
        {{"--like-a-person", "on", "--dwell", "3"}, {{"chkLikeAPerson", "1"}, {"txtDwell", "3"}}},
        {{"--pause-while-used", "off", "--pause-when-full-screen", "off"}, {}},
    };
    for (const auto& c : cases) {
        QStringList arguments{"--no-window", "--hours", "0", "--minutes", "1"};
        arguments << c.arguments;
        const std::string name = arguments.join(' ').toStdString();
        const auto outcome = parse(arguments);
        ASSERT_TRUE(std::holds_alternative<Presets>(outcome)) << name << ": " << std::get<EndWith>(outcome).text.toStdString();
        const auto& presets = std::get<Presets>(outcome);
        EXPECT_TRUE(presets.noWindow && presets.headless && presets.start) << name;
        EXPECT_EQ(presets.pointer, PointerPlace::Page) << name;
        EXPECT_EQ(presets.minutes, QStringLiteral("1")) << name;
        std::map<std::string, std::string> given;
        for (const auto& [box, value] : presets.settings)
            EXPECT_TRUE(given.emplace(box, value).second) << name << ": " << box << " set twice";
        for (const auto& [box, value] : c.boxes)
            EXPECT_EQ(given[box], value) << name << ": " << box;
        if (c.arguments.isEmpty()) {
            EXPECT_EQ(given.size(), c.boxes.size()) << "no text but the start values";
        }
    }
}

struct Bad {
    QStringList arguments;
    const char* says; // what the one line on standard error must hold
};

TEST_F(CommandLineTest, BadOptionsAndValuesEndWithOneLineNamingTheOption)
{
    const std::vector<Bad> cases{
        {{"--frob"}, "Unknown option 'frob'."},
        {{"-x"}, "Unknown option 'x'."},
        {{"-platform", "xcb"}, "Unknown option 'platform'."},
        {{"--hours"}, "Missing value after '--hours'."},
        {{"--hours", "abc"}, "--hours: 'abc' is not a number."},
        {{"--hours", "2h"}, "--hours: '2h' is not a number."},
        {{"--hours", ""}, "--hours: '' is not a number."},
        {{"--hours", "595001"}, "--hours: '595001' is too large; the most is 595000."},
        {{"--hours", "1e9"}, "--hours: '1e9' is too large"},
        {{"--minutes", "ten"}, "--minutes: 'ten' is not a number."},
        {{"--minutes", "1\n2"}, "--minutes: '1\\x0a2' is not a number."},
        // A browsing time that rounds to nothing: the run would end as it starts.
        {{"--no-window", "--hours", "0", "--minutes", "0.4"},
         "--minutes: '0.4' rounds to no minute and the hours to none: there is no browsing time."},
        {{"--minutes", "0.5"}, "--minutes: '0.5' rounds to no minute"},
        {{"--hours", "0.4", "--minutes", "0.2"}, "--minutes: '0.2' rounds to no minute"},
        {{"--hours", "-3", "--minutes", "1e-9", "--start"}, "--minutes: '1e-9' rounds to no minute"},
        {{"--list", "/no/such/file.txt"}, "--list: '/no/such/file.txt' does not exist."},
        {{"--list", "/"}, "--list: '/' is not a regular file."},
        {{"--list", ""}, "--list needs a file name."},
        {{"--start", "now"}, "Unexpected argument 'now'."},
        {{"--pause-while-used"}, "Missing value after '--pause-while-used'."},
        {{"--pause-while-used", "yes"}, "--pause-while-used: 'yes' is neither on nor off."},
        {{"--pause-while-used", "OFF"}, "--pause-while-used: 'OFF' is neither on nor off."},
        {{"--like-a-person", "yes"}, "--like-a-person: 'yes' is neither on nor off."},
        {{"--like-a-person"}, "Missing value after '--like-a-person'."},
        {{"--dwell", "0"}, "--dwell: '0' is not a whole number of seconds from 1 to 3600."},
        {{"--dwell", "3601"}, "--dwell: '3601' is not a whole number of seconds from 1 to 3600."},
        {{"--dwell", "2.5"}, "--dwell: '2.5' is not a whole number of seconds from 1 to 3600."},
        {{"--dwell", "-3"}, "--dwell: '-3' is not a whole number of seconds from 1 to 3600."},
        {{"--dwell", " 20"}, "--dwell: ' 20' is not a whole number of seconds from 1 to 3600."},
        {{"--dwell", "00020000"}, "--dwell: '00020000' is not a whole number of seconds from 1 to 3600."},
        {{"--dwell", "99999999999999999999"},
         "--dwell: '99999999999999999999' is not a whole number of seconds from 1 to 3600."},
        {{"--dwell", ""}, "--dwell: '' is not a whole number of seconds from 1 to 3600."},
        {{"--active-hours"}, "Missing value after '--active-hours'."},
        {{"--active-hours", ""}, "--active-hours: '' is empty"},
        {{"--active-hours", "Mon 25:00-26:00"}, "--active-hours: "},
        {{"--active-hours", "Mon-Fri 09:00-09:00"}, "--active-hours: the range '09:00-09:00' is empty."},
        {{"--active-hours", "Mon 9-10"}, "--active-hours: "},
        {{"--active-hours", "OFF"}, "--active-hours: "},
        {{"--no-window", "--active-hours", "Sun"}, "--active-hours: "},
        {{"--pause-on-battery", "yes"}, "--pause-on-battery: 'yes' is neither on nor off."},
        {{"--pause-when-full-screen", ""}, "--pause-when-full-screen: '' is neither on nor off."},
        {{"--keep-awake", "1"}, "--keep-awake: '1' is neither on nor off."},
        {{"--webdriver"}, "Missing value after '--webdriver'."},
        {{"--webdriver", ""}, "--webdriver: '' is empty"},
        {{"--webdriver", "ftp://ann:s3cret@grid.example"}, "--webdriver: 'ftp://***@grid.example' is not an http:// or https:// URL."},
        {{"--webdriver", "grid.example:4444"}, "is not an http:// or https:// URL."},
        {{"--webdriver", "http://ann:s3cret@grid.example:0"}, "--webdriver: 'http://***@grid.example:0' has no port"},
        {{"--webdriver", "http://grid.example?browser=edge"}, "only ?browser=chrome or ?browser=firefox"},
        {{"--webdriver", "LOCAL"}, "--webdriver: 'LOCAL' is not an http:// or https:// URL."},
        {{"--headless=yes"}, "Unexpected value after '--headless'."},
        {{"--pointer"}, "Missing value after '--pointer'."},
        {{"--pointer", "Page"}, "--pointer: 'Page' is neither screen nor page."},
        {{"--pointer", ""}, "--pointer: '' is neither screen nor page."},
        {{"--site-interval", "5"}, "--site-interval goes with --no-window"},
        {{"--click"}, "--click goes with --no-window"},
        {{"--no-window", "--pointer", "screen"}, "--pointer: 'screen' cannot be used with --no-window."},
        // Nothing there to watch: a pause that could never come.
        {{"--no-window", "--pause-while-used", "on"}, "--pause-while-used: 'on' cannot be used with --no-window"},
        {{"--pause-when-full-screen=on", "--no-window"}, "--pause-when-full-screen: 'on' cannot be used with --no-window"},
        {{"--no-window", "--site-interval", "abc"}, "--site-interval: Time Interval between Website Change: \"abc\""},
        {{"--no-window", "--site-interval", ""}, "--site-interval: Time Interval between Website Change"},
        {{"--no-window", "--cursor-interval", "99999999999"}, "--cursor-interval: Time Interval between Cursor Moves"},
        // A randomized bound must fit 16 bits, the start text too when the fixed one is not given.
        {{"--no-window", "--site-random", "--site-interval", "32768"}, "--site-interval: Time Interval between Website Change"},
        {{"--no-window", "--cursor-random", "--cursor-intervals", "1,2,3,40000"},
         "--cursor-intervals: Time Interval between Cursor Moves 4"},
        {{"--no-window", "--site-intervals", "1,2,3"}, "--site-intervals: '1,2,3' is not four numbers"},
        {{"--no-window", "--site-intervals", "1,2,3,4,5"}, "is not four numbers"},
        {{"--no-window", "--cursor-intervals", "1,x,3,4"}, "--cursor-intervals: Time Interval between Cursor Moves 2"},
        {{"--no-window", "--confine", "99999"}, "--confine: Confine Random Cursor Motion"},
        {{"--no-window", "--confine", "pct"}, "--confine: Confine Random Cursor Motion"},
        {{"--no-window", "--confine"}, "Missing value after '--confine'."},
        {{"--no-window=yes"}, "Unexpected value after '--no-window'."},
        {{"--browser-arg"}, "Missing value after '--browser-arg'."},
        // Only the switches people need, each with a value of its form; the first refused is named.
        {{"--browser-arg=--renderer-cmd-prefix=/tmp/x.sh"},
         "--browser-arg: '--renderer-cmd-prefix=/tmp/x.sh' is not one of the switches that a browser may be given."},
        {{"--browser-arg=--lang=de", "--browser-arg=--Remote-Debugging-Port=9222"}, "'--Remote-Debugging-Port=9222' is not one"},
        {{"--browser-arg=--window-size=big"}, "--browser-arg: '--window-size=big' is not --window-size=WIDTH,HEIGHT"},
        {{"--browser-arg=http://example.com"}, "'http://example.com' is not an option starting with '-'"},
        {{"--browser-arg=--lang=de\n--remote-debugging-port=1"}, "'--lang=de\\x0a--remote-debugging-port=1' holds a control character"},
    };
    for (const auto& c : cases) {
        const auto outcome = parse(c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        ASSERT_TRUE(std::holds_alternative<EndWith>(outcome)) << name;
        const auto& end = std::get<EndWith>(outcome);
        EXPECT_EQ(end.status, kUsageStatus) << name;
        EXPECT_TRUE(end.text.startsWith("kestrova: ")) << end.text.toStdString();
        EXPECT_TRUE(end.text.contains(QString::fromUtf8(c.says))) << end.text.toStdString();
        EXPECT_EQ(end.text.count('\n'), 1) << end.text.toStdString();
        EXPECT_TRUE(end.text.endsWith('\n')) << name;
        EXPECT_FALSE(end.text.contains(QLatin1String("s3cret"))) << end.text.toStdString();
    }
}

TEST_F(CommandLineTest, AValueOfAnyLengthIsRepeatedShortOnOneLine)
{
    const QString huge(99'000, QLatin1Char('x'));
    const QString schedule = QStringLiteral("Mon 08:00-09:00;").repeated(6'000) + QStringLiteral(";");
    const std::vector<QStringList> cases{
        {"--active-hours", huge},
        {"--active-hours", schedule}, // the failure quotes the whole schedule
        {"--active-hours", QStringLiteral("\u00e9").repeated(1'000)},
        {"--hours", huge},
        {"--hours", QStringLiteral("\u00e9").repeated(61)}, // cut between characters, not within one
        {"--no-window", "--site-interval", huge},
        {"--webdriver", QStringLiteral("http://") + huge + QStringLiteral(":0")},
        {"--browser-arg=--" + huge},
        {"--list", "/no/such/" + huge},
    };
    for (const auto& arguments : cases) {
        const auto outcome = parse(arguments);
        const std::string name = arguments.join(' ').left(80).toStdString();
        ASSERT_TRUE(std::holds_alternative<EndWith>(outcome)) << name;
        const QString& text = std::get<EndWith>(outcome).text;
        EXPECT_LT(text.size(), 250) << text.toStdString();
        EXPECT_EQ(text.count('\n'), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << text.toStdString();
    }
}

// A credentials file as the person would write it, with the mode given.
QString CredentialsFile(const QTemporaryDir& folder, const char* name, const QByteArray& text, QFile::Permissions mode)
{
    const QString path = folder.filePath(QString::fromUtf8(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    EXPECT_TRUE(file.setPermissions(mode));
    return path;
}

TEST_F(CommandLineTest, GridCredentialsComeFromAFileOfTheUsersAloneOrTheEnvironment)
{
    const auto owner = QFile::ReadOwner | QFile::WriteOwner;
    const QString good = CredentialsFile(m_folder, "good", "ann:pa:ss word\r\nignored\n", owner);
    const QString open = CredentialsFile(m_folder, "open", "ann:s3cret\n", owner | QFile::ReadGroup | QFile::ReadOther);
    const QString bare = CredentialsFile(m_folder, "bare", "s3cret\n", owner);
    const auto endpoint = [](const std::variant<Presets, EndWith>& outcome) {
        EXPECT_TRUE(std::holds_alternative<Presets>(outcome))
            << std::get<EndWith>(outcome).text.toStdString();
        return std::get<Presets>(outcome).webdriver->endpoint.value();
    };

    // From the file, whose first line is the user and everything after the first colon; the URL
    // kept for the settings holds no password.
    const auto fromFile = parse({"--webdriver", "http://ann@grid.example:4444", "--webdriver-credentials", good});
    EXPECT_EQ(endpoint(fromFile).user, "ann");
    EXPECT_EQ(endpoint(fromFile).password, "pa:ss word");
    EXPECT_FALSE(std::get<Presets>(fromFile).webdriver->passwordGiven());
    EXPECT_EQ(endpoint(parse({"--webdriver=http://grid.example:4444", "--webdriver-credentials=" + good})).user, "ann");

    // From the environment, for the URL's user; a password in the URL itself wins, and is said.
    qputenv(kPasswordVariable, "from-env");
    const auto fromEnvironment = parse({"--webdriver", "http://ann@grid.example:4444"});
    const auto inUrl = parse({"--webdriver", "http://ann:s3cret@grid.example:4444"});
    qunsetenv(kPasswordVariable);
    EXPECT_EQ(endpoint(fromEnvironment).password, "from-env");
    EXPECT_FALSE(std::get<Presets>(fromEnvironment).webdriver->passwordGiven());
    EXPECT_EQ(endpoint(inUrl).password, "s3cret");
    EXPECT_TRUE(std::get<Presets>(inUrl).webdriver->passwordGiven());
    EXPECT_FALSE(PasswordOnCommandLineNote().contains(QLatin1String("s3cret")));
    EXPECT_TRUE(PasswordOnCommandLineNote().contains(QLatin1String("every account")));

    const std::vector<Bad> refused{
        {{"--webdriver", "http://grid.example", "--webdriver-credentials", open},
         "can be reached by other accounts; make it readable by you alone"},
        {{"--webdriver", "http://grid.example", "--webdriver-credentials", bare}, "does not hold user:password"},
        {{"--webdriver", "http://grid.example", "--webdriver-credentials", m_folder.path()}, "is not a regular file."},
        {{"--webdriver", "http://grid.example", "--webdriver-credentials", "/no/such/file"}, "cannot be opened"},
        {{"--webdriver", "http://bob@grid.example", "--webdriver-credentials", good}, "names another user"},
        {{"--webdriver", "http://ann:s3cret@grid.example", "--webdriver-credentials", good}, "holds a password already"},
        {{"--webdriver-credentials", good}, "--webdriver-credentials goes with --webdriver URL."},
        {{"--webdriver", "local", "--webdriver-credentials", good}, "goes with --webdriver URL."},
    };
    for (const auto& c : refused) {
        const auto outcome = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<EndWith>(outcome)) << c.arguments.join(' ').toStdString();
        const QString text = std::get<EndWith>(outcome).text;
        EXPECT_EQ(std::get<EndWith>(outcome).status, kUsageStatus);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_EQ(text.count('\n'), 1) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("s3cret")) || text.contains(QLatin1String("pa:ss"))) << text.toStdString();
    }
}

TEST_F(CommandLineTest, HelpAndVersionEndWithStatusZero)
{
    for (const char* option : {"--help", "-h"}) {
        const auto outcome = parse({"--hours", "2", option});
        ASSERT_TRUE(std::holds_alternative<EndWith>(outcome)) << option;
        const auto& end = std::get<EndWith>(outcome);
        EXPECT_EQ(end.status, 0);
        EXPECT_TRUE(end.text.startsWith("Usage: kestrova [options]")) << end.text.toStdString();
        for (const char* listed : {"--list <FILE>", "--hours <N>", "--minutes <N>", "--start", "--version",
                                   "--pause-while-used <on|off>", "--like-a-person <on|off>", "--dwell <S>", "--webdriver <URL|local>", "--headless",
                                   "--pointer <screen|page>", "--no-window", "--site-interval <S>",
                                   "--site-intervals <S1,S2,S3,S4>", "--site-random", "--cursor-interval <S>",
                                   "--cursor-intervals <S1,S2,S3,S4>", "--cursor-random", "--cursor-path", "--click",
                                   "--confine <PERCENT>", "--browser-arg <ARG>", "--webdriver-credentials <FILE>",
                                   "--active-hours <SPEC|off>", "--pause-on-battery <on|off>",
                                   "--pause-when-full-screen <on|off>", "--keep-awake <on|off>"})
            EXPECT_TRUE(end.text.contains(QLatin1String(listed))) << listed;
    }
    // Every switch that --browser-arg passes, as it is written, and no other.
    const QString help = std::get<EndWith>(parse({"--help"})).text;
    for (const auto& allowed : AllowedBrowserSwitches())
        EXPECT_TRUE(help.contains(QString::fromUtf8(allowed.written.data(), allowed.written.size())))
            << allowed.written;
    EXPECT_FALSE(help.contains(QLatin1String("remote-debugging")));
    EXPECT_STREQ(KESTROVA_PROJECT_VERSION, KESTROVA_DEBIAN_VERSION) << "the project and debian/changelog disagree";
    for (const char* option : {"--version", "-v"}) {
        EXPECT_EQ(parse({option}),
                  (std::variant<Presets, EndWith>{EndWith{"Kestrova " KESTROVA_PROJECT_VERSION "\n", 0}}));
    }
}

} // namespace
} // namespace kestrova::app
