// Builds the real platform (X11 pointer, WebDriver browser, Qt window services), the windows and
// the engine, and hands the main window's buttons to the engine.
#include "platform/Failure.h"
#include "platform/Platform.h"
#include "platform/SystemClock.h"
#include "platform/SystemDice.h"
#include "platform/qt/QtWindowServices.h"
#include "platform/webdriver/WebDriverBrowser.h"
#include "platform/x11/X11Pointer.h"
#include "run/Engine.h"
#include "ui/Ui.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The program ends only through Exit (or a failed browser): never because a window was closed.
    QApplication::setQuitOnLastWindowClosed(false);

    kestrova::SystemClock clock;
    kestrova::SystemDice dice;
    kestrova::X11Pointer pointer;
    kestrova::WebDriverBrowser browser;
    kestrova::QtWindowServices windows;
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

    mainWindow.show();
    return QApplication::exec();
}
