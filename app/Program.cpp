#include "Program.h"

#include "WebDriverSetting.h"

#include "platform/Failure.h"
#include "platform/Platform.h"
#include "platform/eventloop/SignalExit.h"
#include "ui/WindowControls.h"

namespace kestrova::app {

Program::Program(Backends backends)
    : m_backends(std::move(backends)),
      m_windows(*m_backends.windows, QtWindowServices::programFolder()),
      m_engine(Platform{*m_backends.scheduler, *m_backends.dice, *m_backends.pointer, *m_backends.browser,
                        *m_backends.windows, m_windows.main().controls(), *m_backends.activity}),
      m_tray(m_windows.main(), [this] { return m_engine.CurrentStamp(); })
{
    m_engine.AddObserver(m_windows.main().currentSite());
    m_engine.AddObserver(m_tray.observer());
    m_engine.SetPauseWhileUserActive(m_tray.pauseWhileUserActive());
    m_engine.SetPagePointerShared(m_backends.place == PointerPlace::Page);
    QObject::connect(&m_tray, &ui::TrayIcon::pauseWhileUserActiveChanged, &m_tray,
                     [this](bool on) { m_engine.SetPauseWhileUserActive(on); });

    // The kept server; one that the Browser dialog keeps now takes over at the next start.
    m_tray.setBrowser(ReadKeptBrowser().name);
    QObject::connect(&m_windows.browser(), &ui::BrowserDialog::browserKept, &m_tray, [this](const QString& name) {
        m_tray.setBrowser((name.isEmpty() ? QStringLiteral("this computer's") : name)
                          + QStringLiteral(", from the next start"));
    });

    ui::MainWindow& main = m_windows.main();
    WindowServices* services = m_backends.windows.get();
    // A failure that escaped the engine must not escape a Qt handler: it is shown, and the window stays usable.
    const auto guarded = [services](auto&& command) {
        try {
            command();
        } catch (const Failure& failure) {
            services->messageBox(failure.what(), "Kestrova");
        }
    };
    QObject::connect(&main, &ui::MainWindow::startRequested, &main, [this, guarded] {
        guarded([this] { m_engine.Start({m_windows.main().urlFileName().toStdString()}); });
    });
    QObject::connect(&main, &ui::MainWindow::stopRequested, &main, [this, guarded] { guarded([this] { m_engine.Stop(); }); });
    QObject::connect(&main, &ui::MainWindow::exitRequested, &main, [this] { m_engine.Exit(); });
    m_signals = ExitOnSignals([this] { m_engine.Exit(); });
}

} // namespace kestrova::app
