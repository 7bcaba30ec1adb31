#include "Program.h"

#include "WebDriverSetting.h"

#include "platform/Failure.h"
#include "platform/StandardError.h"
#include "timing/ActiveHours.h"
#include "ui/WindowControls.h"

#include <QAction>
#include <QSystemTrayIcon>

namespace kestrova::app {
namespace {

// A schedule edited by hand into one that cannot be read holds nothing, as none does.
bool ScheduleToKeepTo(const std::string& schedule)
{
    try {
        return !ActiveHours::parse(schedule).empty();
    } catch (const Failure&) {
        return false;
    }
}

} // namespace

Program::Program(Backends backends, SettingsStore& store, const Presets& presets)
    : m_backends(std::move(backends)),
      m_store(store),
      m_holdChoice(WithPresets(LoadHoldChoice(store, QSystemTrayIcon::isSystemTrayAvailable()), presets)),
      m_windows(*m_backends.windows, store, QtWindowServices::programFolder()),
      m_assembly(m_backends, ModeParts{*m_backends.windows, m_windows.main().controls(), *m_backends.pointer, true},
                 m_holdChoice, store, presets.keepAwake),
      m_engine(m_assembly.engine()),
      m_tray(m_windows.main(), [this] { return m_engine.CurrentStamp(); })
{
    m_engine.AddObserver(m_windows.main().currentSite());
    m_engine.AddObserver(m_tray.observer());
    m_engine.AddObserver(m_standardError);
    m_engine.SetPauseWhileUserActive(m_tray.pauseWhileUserActive());
    QObject::connect(&m_tray, &ui::TrayIcon::pauseWhileUserActiveChanged, &m_tray,
                     [this](bool on) { m_engine.SetPauseWhileUserActive(on); });
    // The one path of a kept setting's change, from the tray's switches and the Settings window alike;
    // before the tray's switches, which show what this launch then keeps to.
    QObject::connect(&store, &SettingsStore::changed, &m_tray, [this](SettingsKey key) { keptChanged(key); });
    addHoldSwitches();

    // The kept server; one that the Settings window keeps now takes over at the next start.
    m_tray.setBrowser(ReadKeptBrowser(store).name);
    QObject::connect(&m_windows.settings(), &ui::SettingsWindow::browserKept, &m_tray, [this](const QString& name) {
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

// A hold the person changed holds from now on, for the run going on and those to come; the others
// keep to what this launch was started with.
void Program::keptChanged(SettingsKey key)
{
    const HoldChoice kept = LoadHoldChoice(m_store, QSystemTrayIcon::isSystemTrayAvailable());
    const HoldChoice before = m_holdChoice;
    switch (key) {
    case SettingsKey::KeepActiveHours:
        m_holdChoice.keepActiveHours = kept.keepActiveHours;
        break;
    case SettingsKey::ActiveHours:
        m_holdChoice.activeHours = kept.activeHours;
        break;
    case SettingsKey::PauseOnBattery:
        m_holdChoice.pauseOnBattery = kept.pauseOnBattery;
        break;
    case SettingsKey::PauseWhenFullScreen:
        m_holdChoice.pauseWhenFullScreen = kept.pauseWhenFullScreen;
        break;
    default:
        return; // not a hold; the pause follows the main window's check box, which follows the store
    }
    if (m_holdChoice != before)
        m_assembly.keepTo(m_holdChoice);
}

// The tray's switches of the holds, before Settings… and Exit: each writes to the store, and shows
// what this launch keeps to.
void Program::addHoldSwitches()
{
    using Place = ui::TrayIcon::MenuPlace;
    const auto addSwitch = [&](const char* text, SettingsKey key, bool HoldChoice::*setting) {
        QAction* action = &m_tray.addEntry(Place::Holds, QString::fromUtf8(text));
        action->setCheckable(true);
        action->setChecked(m_holdChoice.*setting);
        QObject::connect(&m_store, &SettingsStore::changed, action, [this, key, setting, action](SettingsKey changed) {
            if (changed == key)
                action->setChecked(m_holdChoice.*setting);
        });
        QObject::connect(action, &QAction::triggered, action, [this, key, action](bool on) {
            if (key == SettingsKey::KeepActiveHours && on && !ScheduleToKeepTo(m_holdChoice.activeHours)) {
                action->setChecked(false); // a schedule first: where it is set
                m_windows.openSettings(ui::SettingsPage::Holds);
                return;
            }
            // One that cannot be written holds until the end all the same; the store says why. The
            // file may have kept this value already while the command line set another for this
            // launch: then nothing changes in the store, and the launch takes it here.
            m_store.set(key, on);
            keptChanged(key);
        });
    };
    addSwitch("Keep to active hours", SettingsKey::KeepActiveHours, &HoldChoice::keepActiveHours);
    addSwitch("Pause on battery", SettingsKey::PauseOnBattery, &HoldChoice::pauseOnBattery);
    addSwitch("Pause while another program is full screen", SettingsKey::PauseWhenFullScreen,
              &HoldChoice::pauseWhenFullScreen);
}

} // namespace kestrova::app
