#include "TrayIcon.h"

#include "MainWindow.h"
#include "RunActions.h"
#include "TrayBadge.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

namespace kestrova::ui {

TrayIcon::TrayIcon(MainWindow& window, StampClock now)
    : m_window(window), m_now(std::move(now)), m_figures([this] { refresh(); })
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
    // Empty places show no separator of their own: a menu collapses separators that meet.
    m_menu.addSeparator();
    m_holdsEnd = m_menu.addSeparator();
    // The window's Settings… button opens the Settings window, as choosing the entry does.
    connect(m_menu.addAction(QStringLiteral("Settings\u2026")), &QAction::triggered, &window.settingsButton(),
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
    // The application's events, for two moments: the icon's tooltip asked for, drawn afresh before
    // it shows; and a window hidden, as Qt hides the icon's window of a tray that goes away. That
    // window, made anew at each docking, shows its tooltip with no window of ours active: Qt
    // marks it so itself.
    qApp->installEventFilter(this);
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_icon && event->type() == QEvent::ToolTip)
        refresh();
    else if (watched == &m_window && event->type() == QEvent::Show)
        m_putAway = false;
    else if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        showIfTrayGone();
    return false;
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
    // A tray whose icon is no window of ours (a StatusNotifierItem host) hides nothing when it
    // goes: the run's events are the moments to look then.
    showIfTrayGone();
}

// A main window put away into a tray that has gone away could never be brought back. One hidden
// otherwise (the program ending) is left hidden.
void TrayIcon::showIfTrayGone()
{
    if (m_putAway && !m_window.isVisible() && !QSystemTrayIcon::isSystemTrayAvailable())
        showMainWindow();
}

void TrayIcon::setBrowser(const QString& browser)
{
    m_browser = browser;
    refresh();
}

QAction& TrayIcon::addEntry(MenuPlace place, const QString& text)
{
    QAction* before = nullptr;
    switch (place) {
    case MenuPlace::Holds:
        before = m_holdsEnd;
        break;
    }
    auto* entry = new QAction(text, &m_menu); // owned by the menu
    m_menu.insertAction(before, entry);
    return *entry;
}

void TrayIcon::toggleMainWindow()
{
    if (m_window.isVisible() && !m_window.isMinimized()) {
        m_window.hide(); // a run goes on: only Stop and Exit end it
        m_putAway = true;
    } else {
        showMainWindow();
    }
}

void TrayIcon::showMainWindow()
{
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

} // namespace kestrova::ui
