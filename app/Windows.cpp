#include "Windows.h"

#include "WebDriverSetting.h"

#include "ui/KeptControl.h"
#include "ui/ReadingSetting.h"

#include <QCheckBox>

namespace kestrova::app {
namespace {

ui::ControlTable NamedDwell(QLineEdit& box)
{
    const std::string_view name = SettingOf(Box::Dwell).name;
    box.setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    return {{std::string(name), &box}};
}

} // namespace

Windows::Windows(QtWindowServices& services, SettingsStore& store, const QString& programFolder)
    : m_services(services),
      m_help(programFolder),
      m_main(m_advancedWeb, m_advancedCursor, NamedDwell(m_dwell), programFolder),
      m_browser(
          &m_main,
          [&store] {
              const KeptBrowser kept = ReadKeptBrowser(store);
              return ui::KeptBrowserText{kept.url, kept.name};
          },
          [&store](const std::optional<QString>& url) -> std::optional<ui::BrowserNotKept> {
              if (const auto failed = KeepBrowser(store, url))
                  return ui::BrowserNotKept{failed->urlAtFault, failed->why};
              return std::nullopt;
          })
{
    ui::KeepSwitch(store, SettingsKey::PauseWhileUserActive, m_main.pauseBox());
    ui::KeepSwitch(store, SettingsKey::BrowseLikeAPerson, m_main.likeAPersonBox());
    ui::KeepDwellSetting(store, m_dwell);
    QObject::connect(&m_main, &ui::MainWindow::settingsRequested, &m_browser, [this] {
        m_browser.showKept();
        m_browser.open();
    });
    QObject::connect(&m_main, &ui::MainWindow::helpRequested, &m_main,
                     [this](const QString& fileName, const QString& caption) { m_help.open(fileName, caption); });
    m_services.setMainWindow(&m_main);
    m_services.setCloser(SecondaryWindow::AdvancedTimingCursor, [this] { m_advancedCursor.hide(); });
    m_services.setCloser(SecondaryWindow::AdvancedTimingWeb, [this] { m_advancedWeb.hide(); });
    m_services.setCloser(SecondaryWindow::Help, [this] { m_help.close(); });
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
