#include "TrayIcon.h"

#include "MainWindow.h"
#include "RunActions.h"
#include "TrayBadge.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

namespace kestrova::ui {

TrayIcon::TrayIcon(MainWindow& window, StampClock now) : m_window(window), m_now(std::move(now))
{
    m_icon.setObjectName(QStringLiteral("kestrovaTray"));
    m_menu.setObjectName(QStringLiteral("kestrovaTrayMenu"));
    connect(m_menu.addAction(QStringLiteral("Show Kestrova")), &QAction::triggered, this, &TrayIcon::showMainWindow);
    // The window's own actions: enabled as its buttons are, and choosing one is clicking its button.
    RunActions& actions = window.runActions();
    m_menu.addAction(&actions.start());
    m_menu.addAction(&actions.stop());
    m_menu.addSeparator();
    m_pause = m_menu.addAction(QStringLiteral("Pause while I use the computer"));
    m_pause->setCheckable(true);
    // The window's check box holds the setting; the entry shows it, and choosing the entry clicks
    // the box, which keeps the person's choice in the settings file.
    QCheckBox* pauseBox = &window.pauseBox();
    m_pause->setChecked(pauseBox->isChecked());
    connect(pauseBox, &QCheckBox::toggled, this, [this](bool on) {
        m_pause->setChecked(on);
        emit pauseWhileUserActiveChanged(on);
    });
    connect(m_pause, &QAction::triggered, pauseBox, [pauseBox](bool on) {
        if (pauseBox->isChecked() != on)
            pauseBox->click();
    });
    // The window's Browser button opens the dialog, as choosing the entry does.
    connect(m_menu.addAction(QStringLiteral("Browser\u2026")), &QAction::triggered, &window.browserButton(),
            &QPushButton::click);
    m_menu.addSeparator();
    m_menu.addAction(&actions.exit());
    m_icon.setContextMenu(&m_menu);

    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            toggleMainWindow();
    });
    // Shown also when there is no tray yet: Qt docks it when a tray comes up later.
    refresh();
    m_icon.show();
    connect(&m_tick, &QTimer::timeout, this, &TrayIcon::refresh);
    m_tick.start(1000);
}

void TrayIcon::refresh()
{
    TrayStatus now = m_figures.at(m_now());
    now.browser = m_browser;
    if (m_firstRefresh || now.state != m_shown.state)
        m_icon.setIcon(TrayBadgeIcon(QApplication::windowIcon(), now.state));
    if (m_firstRefresh || !(now == m_shown))
        m_icon.setToolTip(TrayToolTip(now));
    m_shown = now;
    m_firstRefresh = false;
    alwaysShowToolTip();
    // A main window hidden into a tray that has gone away could never be brought back.
    if (!m_window.isVisible() && !QSystemTrayIcon::isSystemTrayAvailable())
        showMainWindow();
}

void TrayIcon::setBrowser(const QString& browser)
{
    m_browser = browser;
    refresh();
}

// Qt shows a tooltip only over the active window unless told otherwise, and while the main window
// is put away in the tray no window of ours is active. The icon's widget of the XEmbed tray is
// made anew each time it docks, so it is looked for, by its class, at each refresh.
void TrayIcon::alwaysShowToolTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QSystemTrayIconSys")
            && !widget->testAttribute(Qt::WA_AlwaysShowToolTips))
            widget->setAttribute(Qt::WA_AlwaysShowToolTips);
}

void TrayIcon::toggleMainWindow()
{
    if (m_window.isVisible() && !m_window.isMinimized())
        m_window.hide(); // a run goes on: only Stop and Exit end it
    else
        showMainWindow();
}

void TrayIcon::showMainWindow()
{
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

} // namespace kestrova::ui
