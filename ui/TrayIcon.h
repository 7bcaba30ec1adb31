#pragma once
// The icon in the desktop's system tray: where the run stands in its tooltip and its picture,
// and a menu with the main window's Start, Stop, "Pause while I use the computer", Settings… and
// Exit, with places between them for the entries the program adds.
// Without a system tray nothing shows.
#include "ui/TrayStatus.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <cstdint>
#include <functional>

namespace kestrova::ui {

class MainWindow;

class TrayIcon final : public QObject {
    Q_OBJECT
public:
    // The stamp of now, as the run counts its due times; it must not throw.
    using StampClock = std::function<std::int32_t()>;

    // The places of the menu for the program's own entries, each a section of its own between the
    // pause switch and Settings…, in this order.
    enum class MenuPlace { Holds };

    // The figures shown are those `observer()` is told, drawn against `now` when the run tells of
    // a change and when the tooltip is about to be shown: nothing is drawn on a timer.
    TrayIcon(MainWindow& window, StampClock now);

    bool pauseWhileUserActive() const { return m_pause->isChecked(); }
    QSystemTrayIcon& icon() { return m_icon; }
    QMenu& menu() { return m_menu; }
    RunObserver& observer() { return m_figures; }
    // The kept WebDriver server the tooltip names on its last line; empty: none.
    void setBrowser(const QString& browser);
    // A new entry at the end of `place`, owned by the menu.
    QAction& addEntry(MenuPlace place, const QString& text);

signals:
    // The main window's check box changed, by the person (in the window or the menu) or by the
    // program; a change by the person has been written to the settings file already.
    void pauseWhileUserActiveChanged(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the figures as they stand now.
    void refresh();
    void showIfTrayGone();
    void toggleMainWindow();
    void showMainWindow();

    MainWindow& m_window;
    StampClock m_now;
    TrayFigures m_figures;
    QSystemTrayIcon m_icon;
    QMenu m_menu;
    QAction* m_pause = nullptr;
    QAction* m_holdsEnd = nullptr; // the separator that closes the holds' place
    TrayStatus m_shown;
    QString m_browser;
    bool m_firstRefresh = true;
    bool m_putAway = false; // the main window was hidden into the tray and has not been shown since
};

} // namespace kestrova::ui
