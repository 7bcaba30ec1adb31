// Reads the command line, then puts the program together (app/Program) and runs its event loop.
#include "app/ApplyPresets.h"
#include "app/Assembly.h"
#include "app/CommandLine.h"
#include "app/NoWindow.h"
#include "app/Program.h"
#include "app/ProgramIcon.h"
#include "app/RealParts.h"
#include "app/WindowDisplay.h"
#include "platform/StandardError.h"
#include "platform/qt/SettingsStore.h"
#include "platform/qt/ShowOnRequest.h"
#include "platform/x11/X11Instance.h"

#include <QApplication>

#include <cstdio>
#include <variant>

int main(int argc, char* argv[])
{
    // Before QApplication: --help and a bad option must work, and end, with no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto command = kestrova::app::ParseCommandLine(arguments);
    if (const auto* end = std::get_if<kestrova::app::EndWith>(&command)) {
        if (end->status == 0)
            std::fputs(end->text.toLocal8Bit().constData(), stdout);
        else
            kestrova::SayOnStandardError(end->text.toStdString());
        return end->status;
    }
    const auto& presets = std::get<kestrova::app::Presets>(command);
    kestrova::app::PrepareEnvironment(presets);
    // No display, so no other Kestrova on it to hand over to.
    if (presets.noWindow)
        return kestrova::app::RunWithoutWindow(presets, argc, argv);
    // The window needs an X display; without one, say what runs without it rather than let the
    // toolkit abort.
    if (!kestrova::app::WindowDisplayOpens()) {
        kestrova::SayOnStandardError(kestrova::app::NoDisplayLine());
        return 1;
    }
    kestrova::X11Instance instance;
    if (const auto running = instance.alreadyRunning()) {
        kestrova::SayOnStandardError(*running);
        return instance.runningOneAnswered() ? 0 : 1;
    }
    QApplication application(argc, argv);
    kestrova::app::NameTheProgram();
    QApplication::setWindowIcon(kestrova::app::ProgramIcon());
    // The program ends only through Exit (or a failed browser): never because a window was closed.
    QApplication::setQuitOnLastWindowClosed(false);

    kestrova::SettingsStore store([](const QString& line) { kestrova::SayOnStandardError(line.toStdString()); });
    kestrova::app::Program program(kestrova::app::CreateBackends(presets, kestrova::app::RealParts(store)), store,
                                   presets);
    kestrova::ui::MainWindow& mainWindow = program.mainWindow();

    for (const QString& note : kestrova::app::ApplyPresets(presets, mainWindow))
        kestrova::SayOnStandardError(note.toStdString());
    mainWindow.show();
    const kestrova::ShowOnRequest showOnRequest(instance, mainWindow);
    if (presets.start)
        kestrova::app::StartWhenShown(mainWindow);
    return QApplication::exec();
}
