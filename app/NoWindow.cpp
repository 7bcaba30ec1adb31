#include "NoWindow.h"

#include "ApplyPresets.h"
#include "Assembly.h"
#include "NoWindowParts.h"
#include "RealParts.h"

#include "platform/StandardError.h"
#include "platform/qt/SettingsStore.h"
#include "settings/Catalogue.h"

#include <QCoreApplication>
#include <QTimer>

namespace kestrova::app {
namespace {

// As the window's boxes would take them: a typing rule may change a browsing time, and says so.
void SetBoxes(const Presets& presets, CommandLineControls& controls)
{
    const auto type = [&controls](const std::optional<QString>& given, Box box, const char* option) {
        if (!given)
            return;
        const std::string name(SettingOf(box).name);
        controls.setText(name, given->toStdString());
        if (controls.text(name) != given->toStdString())
            SayOnStandardError(
                TakenAsNote(QLatin1String(option), *given, QString::fromStdString(controls.text(name))).toStdString());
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
    NameTheProgram();

    const SettingsStore store([](const QString& line) { SayOnStandardError(line.toStdString()); });
    Backends backends = CreateBackends(presets, RealParts(store));
    // What a run with no window brings of its own: the boxes as texts, the services on standard
    // error and standard output, and a pointer watched for its status lines; no display to watch
    // for full screen.
    StatusLines status(stdout);
    CommandLineControls controls(status);
    StandardErrorServices services(status);
    WatchedPointer pointer(*backends.pointer);
    StatusLineObserver statusLines(status, pointer);
    ProgramEndsWithRun end(services);
    Assembly assembly(backends, ModeParts{services, controls, pointer, false},
                      WithPresets(LoadHoldChoice(store, false), presets), store, presets.keepAwake);
    Engine& engine = assembly.engine();
    // Nobody sits at its keyboard.
    engine.SetPauseWhileUserActive(false);
    engine.AddObserver(statusLines);
    engine.AddObserver(end);

    SetBoxes(presets, controls);
    QTimer::singleShot(0, &application,
                       [&] { engine.Start({presets.listFile.value_or(QString()).toStdString()}); });
    const int loop = QCoreApplication::exec();
    return services.failed() ? 1 : loop;
}

} // namespace kestrova::app
