// The composition of the program from one parsed command line, with fakes for every part that
// would open a display, start a browser or touch the settings file: what is chosen for each run,
// and that each choice is made once and said once.
#include "app/Backends.h"

#include "fakes/RecordingPointer.h"
#include "platform/browser/PageReleasingPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova::app {
namespace {

// Tells which factory made it.
class MadeBrowser final : public OwnedBrowser {
public:
    explicit MadeBrowser(std::string made) : made(std::move(made)) {}
    std::string name() const override { return made; }
    void ensureAvailable() override {}
    bool created() const override { return false; }
    void create() override {}
    void setAddressBar(bool) override {}
    void setToolBar(bool) override {}
    void setStatusBar(bool) override {}
    void setVisible(bool) override {}
    void navigate(const std::string&) override {}
    void quit() override {}
    void terminate() noexcept override {}
    void kill() noexcept override {}

    const std::string made;
};

class ScreenActivity final : public ActivitySource {
public:
    void restart() override {}
    std::optional<std::chrono::milliseconds> sinceUserInput() override { return std::chrono::milliseconds(5); }
};

struct World {
    bool kept = false; // the settings file names a WebDriver server
    bool xPointerUsable = true;
    SessionKind session = SessionKind::X11;
};

struct Seen {
    int placesChosen = 0;
    int screensOpened = 0;
    std::vector<std::string> said;
    Pointer* screenPointer = nullptr;
    ActivitySource* screenActivity = nullptr;
};

// The browser's arguments as a made browser's name shows them: each after a space.
std::string Joined(const std::vector<std::string>& args)
{
    std::string joined;
    for (const auto& arg : args)
        joined += " " + arg;
    return joined;
}

Parts FakeParts(const World& world, Seen& seen)
{
    return Parts{
        .browserPlace = [&world, &seen](const std::optional<WebDriverChoice>& given) {
            ++seen.placesChosen;
            BrowserPlace place;
            place.remote = given ? given->endpoint : std::nullopt;
            if (!given && world.kept) {
                place.remote = ParseWebDriverEndpoint("http://kept.example:4444");
                place.notes << QStringLiteral("kept");
            }
            return place;
        },
        .remoteBrowser = [](const WebDriverEndpoint& remote, bool headless,
                            const std::vector<std::string>& args) -> std::unique_ptr<OwnedBrowser> {
            return std::make_unique<MadeBrowser>((headless ? "remote headless " : "remote ") + remote.url + Joined(args));
        },
        .localBrowser = [](bool headless, const std::vector<std::string>& args) -> std::unique_ptr<OwnedBrowser> {
            return std::make_unique<MadeBrowser>((headless ? "local headless" : "local") + Joined(args));
        },
        .screen = [&world, &seen] {
            ++seen.screensOpened;
            auto pointer = std::make_unique<test::RecordingPointer>();
            if (!world.xPointerUsable)
                pointer->unavailableReason = "no XTest";
            auto activity = std::make_unique<ScreenActivity>();
            seen.screenPointer = pointer.get();
            seen.screenActivity = activity.get();
            return Screen{std::move(pointer), std::move(activity)};
        },
        .modalDialog = [] { return nullptr; },
        .session = world.session,
        .say = [&seen](const QString& line) { seen.said.push_back(line.toStdString()); },
    };
}

Presets Parsed(QStringList arguments)
{
    arguments.prepend(QStringLiteral("kestrova"));
    const auto command = ParseCommandLine(arguments);
    if (const auto* end = std::get_if<EndWith>(&command))
        ADD_FAILURE() << end->text.toStdString();
    return std::get<Presets>(command);
}

constexpr char kScreenLine[] = "Kestrova moves the screen's pointer.";
constexpr char kPageLine[] = "Kestrova moves the pointer inside the browser's page.";

struct Case {
    const char* what;
    QStringList arguments;
    World world;
    std::string browser; // which factory made the driver
    PointerPlace place;
    std::vector<std::string> said;
};

TEST(BackendsTest, EachRunGetsTheBrowserAndPointerChosenOnceAndSaidOnce)
{
    using enum PointerPlace;
    const std::vector<Case> cases{
        {"window", {}, {}, "local", Screen, {kScreenLine}},
        {"window, headless", {"--headless"}, {}, "local headless", Page, {kPageLine}},
        {"window, no XTest", {}, {.xPointerUsable = false}, "local", Page, {kPageLine}},
        {"window, Wayland", {}, {.session = SessionKind::Wayland}, "local", Page, {kPageLine}},
        {"window, screen asked on Wayland", {"--pointer", "screen"}, {.session = SessionKind::Wayland}, "local", Screen,
         {kScreenLine}},
        {"window, given server", {"--webdriver", "http://grid.example:4444"}, {}, "remote http://grid.example:4444",
         Page, {kPageLine}},
        {"window, kept server", {}, {.kept = true}, "remote http://kept.example:4444", Page, {"kept", kPageLine}},
        {"window, back to local", {"--webdriver", "local"}, {.kept = true}, "local", Screen, {kScreenLine}},
        {"no window", {"--no-window"}, {}, "local headless", Page, {kPageLine}},
        {"window, headless on a server", {"--headless", "--webdriver", "http://grid.example:4444"}, {},
         "remote headless http://grid.example:4444", Page, {kPageLine}},
        {"no window, kept server", {"--no-window"}, {.kept = true}, "remote headless http://kept.example:4444", Page,
         {"kept", kPageLine}},
        {"window, password in the URL", {"--webdriver", "http://ann:s3cret@grid.example:4444"}, {},
         "remote http://grid.example:4444", Page, {PasswordOnCommandLineNote().toStdString(), kPageLine}},
        {"window, browser arguments", {"--browser-arg=--lang=de", "--browser-arg", "--no-sandbox"}, {},
         "local --lang=de --no-sandbox", Screen, {kScreenLine}},
        {"no window, browser arguments on a server",
         {"--no-window", "--webdriver", "http://grid.example:4444", "--browser-arg=--proxy-server=http://p:3128"}, {},
         "remote headless http://grid.example:4444 --proxy-server=http://p:3128", Page, {kPageLine}},
    };
    for (const auto& c : cases) {
        Seen seen;
        const Presets presets = Parsed(c.arguments);
        const Backends backends = CreateBackends(presets, FakeParts(c.world, seen));
        EXPECT_EQ(seen.placesChosen, 1) << c.what;
        EXPECT_EQ(backends.driver->name(), c.browser) << c.what;
        EXPECT_EQ(backends.place, c.place) << c.what;
        EXPECT_EQ(seen.said, c.said) << c.what;
        ASSERT_TRUE(backends.clock && backends.scheduler && backends.dice && backends.browser && backends.pointer)
            << c.what;
        if (presets.noWindow) {
            // No display is opened, and nobody is at the keyboard; the run brings its own services.
            EXPECT_EQ(seen.screensOpened, 0) << c.what;
            EXPECT_FALSE(backends.windows) << c.what;
            EXPECT_FALSE(backends.screen) << c.what;
            EXPECT_EQ(backends.activity->sinceUserInput(), std::nullopt) << c.what;
            continue;
        }
        EXPECT_EQ(seen.screensOpened, 1) << c.what;
        EXPECT_TRUE(backends.windows) << c.what;
        // The person's input is read on the display whichever pointer moves.
        EXPECT_EQ(backends.activity.get(), seen.screenActivity) << c.what;
        if (c.place == Screen) {
            // Which lets the browser's page go before each click.
            auto* releasing = dynamic_cast<PageReleasingPointer*>(backends.pointer.get());
            ASSERT_TRUE(releasing) << c.what;
            EXPECT_EQ(&releasing->screen(), seen.screenPointer) << c.what;
        } else {
            EXPECT_NE(backends.pointer.get(), seen.screenPointer) << c.what;
            EXPECT_EQ(backends.screen.get(), seen.screenPointer) << c.what << ": the input source reads it";
        }
    }
}

TEST(ChoosePointerPlaceTest, TheAskedPlaceElseThePagesWhereTheScreensCannotReachTheBrowser)
{
    using enum PointerPlace;
    struct Case {
        std::optional<PointerPlace> asked;
        bool headless;
        SessionKind session;
        bool xUsable;
        PointerPlace expected;
    };
    const std::vector<Case> cases{
        {std::nullopt, false, SessionKind::X11, true, Screen},
        {std::nullopt, true, SessionKind::X11, true, Page},
        {std::nullopt, false, SessionKind::Wayland, true, Page}, // Xwayland's pointer reaches no native window
        {std::nullopt, false, SessionKind::X11, false, Page}, // no display, or no XTest
        {Screen, true, SessionKind::Wayland, false, Screen},
        {Page, false, SessionKind::X11, true, Page},
    };
    for (const auto& c : cases) {
        int asked = 0;
        const auto usable = [&] {
            ++asked;
            return c.xUsable;
        };
        EXPECT_EQ(ChoosePointerPlace(c.asked, c.headless, c.session, usable), c.expected)
            << c.headless << " " << (c.session == SessionKind::Wayland ? "wayland" : "x11") << " " << c.xUsable;
        // The display is opened only when nothing else settles the choice.
        EXPECT_LE(asked, c.asked || c.headless ? 0 : 1);
    }
}

TEST(SessionKindTest, EitherTheSessionTypeOrACompositorsSocketMakesItWayland)
{
    using enum SessionKind;
    const struct {
        const char* sessionType;
        const char* waylandDisplay;
        SessionKind kind;
    } cases[] = {
        {"x11", nullptr, X11},   {nullptr, nullptr, X11},      {"tty", "", X11},
        {"wayland", nullptr, Wayland}, {nullptr, "wayland-0", Wayland}, {"x11", "wayland-1", Wayland},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadSessionKind(c.sessionType, c.waylandDisplay), c.kind)
            << (c.sessionType ? c.sessionType : "-") << " " << (c.waylandDisplay ? c.waylandDisplay : "-");
}

} // namespace
} // namespace kestrova::app
