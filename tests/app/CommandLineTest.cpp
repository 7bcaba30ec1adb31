#include "app/CommandLine.h"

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
        {{"--pause-while-used", "off"}, {.pauseWhileUsed = false}},
        {{"--pause-while-used=on", "--start"}, {.start = true, .pauseWhileUsed = true}},
        {{"--webdriver", "http://grid.example:4444"}, {.webdriver = "http://grid.example:4444"}},
        {{"--webdriver=https://ann:s3cret@grid.example/wd/hub?browser=firefox"},
         {.webdriver = "https://ann:s3cret@grid.example/wd/hub?browser=firefox"}},
        {{"--webdriver", "local"}, {.webdriver = ""}},
        {{"--headless", "--start"}, {.start = true, .headless = true}},
        {{"--pointer", "page"}, {.pointer = PointerPlace::Page}},
        {{"--headless", "--pointer=screen"}, {.headless = true, .pointer = PointerPlace::Screen}},
        // A schedule is kept in its canonical text; off keeps none and turns the switch off.
        {{"--active-hours", "mon-fri 8:30-12:00"}, {.keepActiveHours = true, .activeHours = "Mon-Fri 08:30-12:00"}},
        {{"--active-hours", "off"}, {.keepActiveHours = false}},
        {{"--pause-on-battery", "on", "--pause-when-full-screen=off"},
         {.pauseOnBattery = true, .pauseWhenFullScreen = false}},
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
        {{"--list", "/no/such/file.txt"}, "--list: '/no/such/file.txt' does not exist."},
        {{"--list", "/"}, "--list: '/' is not a regular file."},
        {{"--list", ""}, "--list needs a file name."},
        {{"--start", "now"}, "Unexpected argument 'now'."},
        {{"--pause-while-used"}, "Missing value after '--pause-while-used'."},
        {{"--pause-while-used", "yes"}, "--pause-while-used: 'yes' is neither on nor off."},
        {{"--pause-while-used", "OFF"}, "--pause-while-used: 'OFF' is neither on nor off."},
        {{"--active-hours"}, "Missing value after '--active-hours'."},
        {{"--active-hours", ""}, "--active-hours: '' is empty"},
        {{"--active-hours", "Mon 25:00-26:00"}, "--active-hours: "},
        {{"--active-hours", "Mon-Fri 09:00-09:00"}, "--active-hours: the range '09:00-09:00' is empty."},
        {{"--active-hours", "Mon 9-10"}, "--active-hours: "},
        {{"--active-hours", "OFF"}, "--active-hours: "},
        {{"--no-window", "--active-hours", "Sun"}, "--active-hours: "},
        {{"--pause-on-battery", "yes"}, "--pause-on-battery: 'yes' is neither on nor off."},
        {{"--pause-when-full-screen", ""}, "--pause-when-full-screen: '' is neither on nor off."},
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

TEST_F(CommandLineTest, HelpAndVersionEndWithStatusZero)
{
    for (const char* option : {"--help", "-h"}) {
        const auto outcome = parse({"--hours", "2", option});
        ASSERT_TRUE(std::holds_alternative<EndWith>(outcome)) << option;
        const auto& end = std::get<EndWith>(outcome);
        EXPECT_EQ(end.status, 0);
        EXPECT_TRUE(end.text.startsWith("Usage: kestrova [options]")) << end.text.toStdString();
        for (const char* listed : {"--list <FILE>", "--hours <N>", "--minutes <N>", "--start", "--version",
                                   "--pause-while-used <on|off>", "--webdriver <URL|local>", "--headless",
                                   "--pointer <screen|page>", "--no-window", "--site-interval <S>",
                                   "--site-intervals <S1,S2,S3,S4>", "--site-random", "--cursor-interval <S>",
                                   "--cursor-intervals <S1,S2,S3,S4>", "--cursor-random", "--cursor-path", "--click",
                                   "--confine <PERCENT>", "--active-hours <SPEC|off>",
                                   "--pause-on-battery <on|off>", "--pause-when-full-screen <on|off>"})
            EXPECT_TRUE(end.text.contains(QLatin1String(listed))) << listed;
    }
    EXPECT_STREQ(KESTROVA_PROJECT_VERSION, KESTROVA_DEBIAN_VERSION) << "the project and debian/changelog disagree";
    for (const char* option : {"--version", "-v"}) {
        EXPECT_EQ(parse({option}),
                  (std::variant<Presets, EndWith>{EndWith{"Kestrova " KESTROVA_PROJECT_VERSION "\n", 0}}));
    }
}

} // namespace
} // namespace kestrova::app
