#include "Program.h"

#include "WebDriverSetting.h"

#include "platform/Failure.h"
#include "platform/StandardError.h"
#include "ui/ActiveHoursDialog.h"
#include "ui/WindowControls.h"

#include <QAction>
#include <QSystemTrayIcon>

namespace kestrova::app {

Program::Program(Backends backends, SettingsStore& store, const Presets& presets)
    : m_backends(std::move(backends)),
      m_store(store),
      m_remembered(LoadHoldChoice(store, QSystemTrayIcon::isSystemTrayAvailable())),
      m_holdChoice(WithPresets(m_remembered, presets)),
      m_windows(*m_backends.windows, store, QtWindowServices::programFolder()),
      m_assembly(m_backends, ModeParts{*m_backends.windows, m_windows.main().controls(), *m_backends.pointer, true},
                 m_holdChoice),
      m_engine(m_assembly.engine()),
      m_tray(m_windows.main(), [this] { return m_engine.CurrentStamp(); })
{
    m_engine.AddObserver(m_windows.main().currentSite());
    m_engine.AddObserver(m_tray.observer());
    m_engine.AddObserver(m_standardError);
    m_engine.SetPauseWhileUserActive(m_tray.pauseWhileUserActive());
    QObject::connect(&m_tray, &ui::TrayIcon::pauseWhileUserActiveChanged, &m_tray,
                     [this](bool on) { m_engine.SetPauseWhileUserActive(on); });
    addHoldSwitches();

    // The kept server; one that the Browser dialog keeps now takes over at the next start.
    m_tray.setBrowser(ReadKeptBrowser(store).name);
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
}

// The holds anew, for the run going on and those to come; a change the person made is remembered.
void Program::holdsChosen(const HoldChoice& remembered, const HoldChoice& now)
{
    if (remembered != m_remembered) {
        m_remembered = remembered;
        StoreHoldChoice(m_store, m_remembered); // a failure is the store's to report
    }
    m_holdChoice = now;
    m_assembly.keepTo(m_holdChoice);
}

// The active hours' dialog, from the tray or the main window; OK keeps what it says.
void Program::askActiveHours()
{
    const auto chosen =
        ui::ActiveHoursDialog::Ask({m_holdChoice.keepActiveHours, m_holdChoice.activeHours}, &m_windows.main());
    if (!chosen)
        return;
    HoldChoice remembered = m_remembered;
    HoldChoice now = m_holdChoice;
    remembered.keepActiveHours = now.keepActiveHours = chosen->keep;
    remembered.activeHours = now.activeHours = chosen->schedule;
    holdsChosen(remembered, now);
    m_keepActiveHours->setChecked(now.keepActiveHours);
}

// The tray's switches of the holds, before its Exit.
void Program::addHoldSwitches()
{
    using Place = ui::TrayIcon::MenuPlace;
    const auto addSwitch = [&](const char* text, bool HoldChoice::*setting) {
        QAction* action = &m_tray.addEntry(Place::Holds, QString::fromUtf8(text));
        action->setCheckable(true);
        action->setChecked(m_holdChoice.*setting);
        if (setting == &HoldChoice::keepActiveHours)
            m_keepActiveHours = action;
        QObject::connect(action, &QAction::triggered, &m_tray.menu(), [this, setting, action](bool on) {
            if (setting == &HoldChoice::keepActiveHours && on && m_holdChoice.activeHours.empty()) {
                action->setChecked(false); // a schedule first
                askActiveHours();
                return;
            }
            HoldChoice remembered = m_remembered;
            HoldChoice now = m_holdChoice;
            remembered.*setting = now.*setting = on;
            holdsChosen(remembered, now);
        });
    };
    addSwitch("Keep to active hours", &HoldChoice::keepActiveHours);
    QObject::connect(&m_tray.addEntry(Place::Holds, QStringLiteral("Active hours\u2026")), &QAction::triggered,
                     &m_tray.menu(), [this] { askActiveHours(); });
    addSwitch("Pause on battery", &HoldChoice::pauseOnBattery);
    addSwitch("Pause while another program is full screen", &HoldChoice::pauseWhenFullScreen);
}

} // namespace kestrova::app
