#include "NoWindow.h"

#include "Backends.h"
#include "Holds.h"
#include "NoWindowParts.h"
#include "RealParts.h"

#include "platform/StandardError.h"
#include "platform/eventloop/SignalExit.h"
#include "run/Engine.h"
#include "settings/Catalogue.h"

#include <QCoreApplication>
#include <QTimer>


namespace kestrova::app {
namespace {

void Say(const QString& line) { SayOnStandardError(line.toStdString()); }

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

    Backends backends = CreateBackends(presets, RealParts());
    // What a run with no window brings of its own: the boxes as texts, and the services on
    // standard error and standard output.
    StatusLines status(stdout);
    CommandLineControls controls(status);
    StandardErrorServices services(status);
    // Before the engine, which lets go of them as it goes; no display to watch for full screen.
    const RunHolds holds(WithPresets(LoadHoldChoice(false), presets), *backends.scheduler, false, nullptr, Say);
    WatchedPointer pointer(*backends.pointer);
    StatusLineObserver statusLines(status, pointer);
    Engine engine(Platform{*backends.scheduler, *backends.dice, pointer, *backends.browser, services, controls,
                           *backends.activity});
    engine.SetPauseWhileUserActive(false);
    engine.SetPagePointerShared(backends.place == PointerPlace::Page);
    engine.AddObserver(statusLines);
    engine.SetHolds(holds.sources());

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
