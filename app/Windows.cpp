#include "Windows.h"

#include "WebDriverSetting.h"

#include "platform/Failure.h"
#include "platform/browser/BrowserArgs.h"
#include "platform/qt/Autostart.h"
#include "ui/KeptControl.h"
#include "ui/ReadingSetting.h"

#include <QCheckBox>
#include <QSystemTrayIcon>

namespace kestrova::app {
namespace {

ui::ControlTable NamedDwell(QLineEdit& box)
{
    const std::string_view name = SettingOf(Box::Dwell).name;
    box.setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    return {{std::string(name), &box}};
}


} // namespace

ui::SettingsWindowParts SettingsWindowPartsFor(SettingsStore& store)
{
    ui::SettingsWindowParts parts;
    parts.readBrowser = [&store] {
        const KeptBrowser kept = ReadKeptBrowser(store);
        return ui::KeptBrowserText{kept.url, kept.name};
    };
    parts.keepBrowser = [&store](const std::optional<QString>& url) -> std::optional<ui::BrowserNotKept> {
        if (const auto failed = KeepBrowser(store, url))
            return ui::BrowserNotKept{failed->urlAtFault, failed->why};
        return std::nullopt;
    };
    parts.session.starts = [] { return StartsWithSession(); };
    parts.session.set = [](bool on, bool startRun) -> std::optional<QString> {
        try {
            SetStartWithSession(on, startRun);
            return std::nullopt;
        } catch (const Failure& failure) {
            return QString::fromUtf8(failure.what());
        }
    };
    for (const AllowedBrowserSwitch& allowed : AllowedBrowserSwitches())
        parts.browserSwitches << QString::fromUtf8(allowed.written.data(), static_cast<qsizetype>(allowed.written.size()));
    // As the program's holds read the file: the full-screen hold is on at first where a tray is present.
    parts.fullScreenStartsOn = QSystemTrayIcon::isSystemTrayAvailable();
    return parts;
}

Windows::Windows(QtWindowServices& services, SettingsStore& store, const QString& programFolder)
    : m_services(services),
      m_help(programFolder),
      m_main(m_advancedWeb, m_advancedCursor, NamedDwell(m_dwell), programFolder),
      m_settings(store, SettingsWindowPartsFor(store), &m_main)
{
    ui::KeepSwitch(store, SettingsKey::PauseWhileUserActive, m_main.pauseBox());
    ui::KeepSwitch(store, SettingsKey::BrowseLikeAPerson, m_main.likeAPersonBox());
    ui::KeepDwellSetting(store, m_dwell);
    QObject::connect(&m_main, &ui::MainWindow::settingsRequested, &m_settings, [this] { openSettings(); });
    QObject::connect(&m_main, &ui::MainWindow::helpRequested, &m_main,
                     [this](const QString& fileName, const QString& caption) { m_help.open(fileName, caption); });
    m_services.setMainWindow(&m_main);
    m_services.setCloser(SecondaryWindow::AdvancedTimingCursor, [this] { m_advancedCursor.hide(); });
    m_services.setCloser(SecondaryWindow::AdvancedTimingWeb, [this] { m_advancedWeb.hide(); });
    m_services.setCloser(SecondaryWindow::Help, [this] { m_help.close(); });
}

void Windows::openSettings(std::optional<ui::SettingsPage> page)
{
    if (page)
        m_settings.showPage(*page);
    // Not modal: a run goes on while it is open, as with the advanced timing windows.
    m_settings.show();
    m_settings.raise();
    m_settings.activateWindow();
}

Windows::~Windows()
{
    // The services outlive the windows: they must not call into them afterwards.
    m_services.setMainWindow(nullptr);
    for (const auto window : {SecondaryWindow::AdvancedTimingCursor, SecondaryWindow::AdvancedTimingWeb,
                              SecondaryWindow::Help})
        m_services.setCloser(window, {});
}

} // namespace kestrova::app
