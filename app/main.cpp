// Reads the command line, then builds the real platform (X11 pointer, WebDriver browser, Qt window
// services), the windows and the engine, and hands the main window's buttons to the engine.
#include "app/ApplyPresets.h"
#include "app/CommandLine.h"
#include "app/ProgramIcon.h"
#include "platform/Failure.h"
#include "platform/Platform.h"
#include "platform/SystemClock.h"
#include "platform/SystemDice.h"
#include "platform/qt/QtWindowServices.h"
#include "platform/webdriver/BackgroundBrowser.h"
#include "platform/webdriver/WebDriverBrowser.h"
#include "platform/x11/X11Pointer.h"
#include "run/Engine.h"
#include "ui/Ui.h"

#include <QApplication>

#include <cstdio>
#include <variant>

int main(int argc, char* argv[])
{
    // Before QApplication: --help and a bad option must work, and end, with no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto command = kestrova::app::parseCommandLine(arguments);
    if (const auto* end = std::get_if<kestrova::app::EndWith>(&command)) {
        std::fputs(end->text.toLocal8Bit().constData(), end->status == 0 ? stdout : stderr);
        return end->status;
    }
    const auto& presets = std::get<kestrova::app::Presets>(command);

    QApplication application(argc, argv);
    QApplication::setWindowIcon(kestrova::app::programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrova"));
    // The program ends only through Exit (or a failed browser): never because a window was closed.
    QApplication::setQuitOnLastWindowClosed(false);

    kestrova::SystemClock clock;
    kestrova::SystemDice dice;
    kestrova::X11Pointer pointer;
    kestrova::WebDriverBrowser webDriver;
    kestrova::QtWindowServices windows;
    kestrova::BackgroundBrowser browser(webDriver, windows);
    // Ending the program skips every destructor, so the driver and the browser are ended here.
    windows.setShutdownHook([&browser] { browser.terminate(); });

    kestrova::ui::MainWindow mainWindow(windows);
    kestrova::Engine engine(kestrova::Platform{clock, dice, pointer, browser, windows, mainWindow.controls()});

    // A failure that escaped the engine must not escape a Qt handler: it is shown, and the window stays usable.
    const auto guarded = [&windows](auto&& command) {
        try {
            command();
        } catch (const kestrova::Failure& failure) {
            windows.messageBox(failure.what(), "Kestrova");
        }
    };
    QObject::connect(&mainWindow, &kestrova::ui::MainWindow::startRequested, &mainWindow,
                     [&] { guarded([&] { engine.Start(); }); });
    QObject::connect(&mainWindow, &kestrova::ui::MainWindow::stopRequested, &mainWindow,
                     [&] { guarded([&] { engine.Stop(); }); });
    QObject::connect(&mainWindow, &kestrova::ui::MainWindow::exitRequested, &mainWindow, [&] { engine.Exit(); });

    for (const QString& note : kestrova::app::applyPresets(presets, mainWindow))
        std::fprintf(stderr, "%s\n", note.toLocal8Bit().constData());
    mainWindow.show();
    if (presets.start)
        kestrova::app::startWhenShown(mainWindow);
    return QApplication::exec();
}
