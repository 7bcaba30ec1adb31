#include "NoWindow.h"

#include "ChosenBrowser.h"
#include "NoWindowParts.h"
#include "SignalExit.h"
#include "WebDriverSetting.h"

#include "platform/ActivitySource.h"
#include "platform/SystemClock.h"
#include "platform/SystemDice.h"
#include "platform/devtools/PagePointer.h"
#include "platform/qt/QtScheduler.h"
#include "platform/webdriver/BackgroundBrowser.h"
#include "platform/webdriver/WebDriverBrowser.h"
#include "run/Engine.h"
#include "settings/Catalogue.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace kestrova::app {
namespace {

// Nobody sits at a machine with no display: the run never waits for a person.
class NoPerson final : public ActivitySource {
public:
    void restart() override {}
    std::optional<std::chrono::milliseconds> sinceUserInput() override { return std::nullopt; }
};

void Say(const QString& line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); }

// As the window's boxes would take them: a typing rule may change a browsing time, and says so.
void SetBoxes(const Presets& presets, CommandLineControls& controls)
{
    const auto type = [&controls](const std::optional<QString>& given, Box box, const char* option) {
        if (!given)
            return;
        const std::string name(SettingOf(box).name);
        controls.setText(name, given->toStdString());
        if (controls.text(name) != given->toStdString())
            Say(QStringLiteral("kestrova: --%1 %2 is taken as %3, as the box allows.")
                    .arg(QLatin1String(option), *given, QString::fromStdString(controls.text(name))));
    };
    type(presets.hours, Box::BrowsingHours, "hours");
    type(presets.minutes, Box::BrowsingMinutes, "minutes");
    for (const auto& [name, value] : presets.settings) {
        if (FindSetting(name))
            controls.setText(name, value);
        else
            controls.setCheck(name, value == "1");
    }
}

} // namespace

int RunWithoutWindow(const Presets& presets, int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // Where QSettings keeps the remembered WebDriver server: the user's configuration folder.
    QCoreApplication::setOrganizationName(QStringLiteral("kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("kestrova"));

    const auto place = ChooseBrowserPlace(presets.webdriver);
    for (const QString& note : place.notes)
        Say(note);

    std::fputs("Kestrova moves the pointer inside the browser's page.\n", stderr);
    StatusLines status(stdout);
    CommandLineControls controls(status);
    StandardErrorServices services(status);
    SystemClock clock;
    QtScheduler scheduler(clock);
    SystemDice dice;
    NoPerson person;
    // Built in this order and ended in the reverse one: the browser's worker quits and ends the
    // browser before the driver goes.
    std::unique_ptr<OwnedBrowser> driver;
    if (place.remote)
        driver = std::make_unique<WebDriverBrowser>(*place.remote);
    else
        driver = std::make_unique<ChosenBrowser>(SystemBrowserSearch(), true);
    BackgroundBrowser browser(*driver, scheduler);
    PagePointer page(browser);
    WatchedPointer pointer(page);
    StatusLineObserver statusLines(status, pointer);
    Engine engine(Platform{scheduler, dice, pointer, browser, services, controls, person});
    engine.SetPauseWhileUserActive(false);
    engine.AddObserver(statusLines);

    SetBoxes(presets, controls);
    const auto signalWatch = ExitOnSignals([&engine] { engine.Exit(); });
    QTimer::singleShot(0, &application, [&] {
        engine.Start({presets.listFile.value_or(QString()).toStdString()});
        if (engine.SurfActive() != Engine::kSet) {
            // Said already on standard error.
            QCoreApplication::exit(1);
            return;
        }
    });
    const int loop = QCoreApplication::exec();
    return services.failed() ? 1 : loop;
}

} // namespace kestrova::app
