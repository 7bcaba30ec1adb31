#include "TrayIcon.h"

#include "MainWindow.h"
#include "PauseSetting.h"
#include "TrayBadge.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPushButton>

namespace kestrova::ui {

TrayIcon::TrayIcon(MainWindow& window, StampClock now)
    : m_window(window),
      m_now(std::move(now)),
      m_start(window.findChild<QPushButton*>(QStringLiteral("cmdStart"))),
      m_stop(window.findChild<QPushButton*>(QStringLiteral("cmdStop")))
{
    m_icon.setObjectName(QStringLiteral("kestrovaTray"));
    m_menu.setObjectName(QStringLiteral("kestrovaTrayMenu"));
    connect(m_menu.addAction(QStringLiteral("Show Kestrova")), &QAction::triggered, this, &TrayIcon::showMainWindow);
    // The buttons' own clicks, queued: a run started here runs from the event loop as a click on
    // cmdStart does, not inside the menu's handler, and a disabled button does nothing.
    m_startAction = m_menu.addAction(QStringLiteral("Start"));
    connect(m_startAction, &QAction::triggered, m_start, &QPushButton::click, Qt::QueuedConnection);
    m_stopAction = m_menu.addAction(QStringLiteral("Stop"));
    connect(m_stopAction, &QAction::triggered, m_stop, &QPushButton::click, Qt::QueuedConnection);
    m_menu.addSeparator();
    m_pause = m_menu.addAction(QStringLiteral("Pause while I use the computer"));
    m_pause->setCheckable(true);
    // The window's check box holds the setting; the entry shows it, and choosing the entry clicks
    // the box, which keeps the person's choice in the settings file.
    auto* pauseBox = window.findChild<QCheckBox*>(QtText(kPauseWhileUsed));
    m_pause->setChecked(pauseBox->isChecked());
    connect(pauseBox, &QCheckBox::toggled, this, [this](bool on) {
        m_pause->setChecked(on);
        emit pauseWhileUserActiveChanged(on);
    });
    connect(m_pause, &QAction::triggered, pauseBox, [pauseBox](bool on) {
        if (pauseBox->isChecked() != on)
            pauseBox->click();
    });
    m_menu.addSeparator();
    auto* exit = window.findChild<QPushButton*>(QStringLiteral("cmdExit"));
    connect(m_menu.addAction(QStringLiteral("Exit")), &QAction::triggered, exit, &QPushButton::click,
            Qt::QueuedConnection);
    m_icon.setContextMenu(&m_menu);

    m_start->installEventFilter(this);
    m_stop->installEventFilter(this);
    followButtons();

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
    const TrayStatus now = m_figures.at(m_now());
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

// Qt shows a tooltip only over the active window unless told otherwise, and while the main window
// is put away in the tray no window of ours is active. The icon's widget of the XEmbed tray is
// made anew each time it docks, so it is looked for at each refresh.
void TrayIcon::alwaysShowToolTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("QSystemTrayIconSys")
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

void TrayIcon::followButtons()
{
    m_startAction->setEnabled(m_start->isEnabled());
    m_stopAction->setEnabled(m_stop->isEnabled());
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        followButtons();
    return QObject::eventFilter(watched, event);
}

} // namespace kestrova::ui
