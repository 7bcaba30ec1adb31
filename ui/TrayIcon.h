#pragma once
// The icon in the desktop's system tray: where the run stands in its tooltip and its picture,
// and a menu with the main window's Start, Stop, "Pause while I use the computer", Browser… and
// Exit.
// Without a system tray nothing shows.
#include "ui/TrayStatus.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace kestrova::ui {

class MainWindow;

class TrayIcon final : public QObject {
    Q_OBJECT
public:
    // The stamp of now, as the run counts its due times; it must not throw.
    using StampClock = std::function<std::int32_t()>;

    // The figures shown are those `observer()` is told; once a second the countdown is drawn anew
    // from them against `now`.
    TrayIcon(MainWindow& window, StampClock now);

    bool pauseWhileUserActive() const { return m_pause->isChecked(); }
    QSystemTrayIcon& icon() { return m_icon; }
    QMenu& menu() { return m_menu; }
    RunObserver& observer() { return m_figures; }
    // Shows the figures as they stand now.
    void refresh();
    // The kept WebDriver server the tooltip names on its last line; empty: none.
    void setBrowser(const QString& browser);

signals:
    // The main window's check box changed, by the person (in the window or the menu) or by the
    // program; a change by the person has been written to the settings file already.
    void pauseWhileUserActiveChanged(bool on);

private:
    void toggleMainWindow();
    void showMainWindow();
    static void alwaysShowToolTip();

    MainWindow& m_window;
    StampClock m_now;
    TrayFigures m_figures;
    QSystemTrayIcon m_icon;
    QMenu m_menu;
    QAction* m_pause = nullptr;
    QTimer m_tick;
    TrayStatus m_shown;
    QString m_browser;
    bool m_firstRefresh = true;
};

} // namespace kestrova::ui
