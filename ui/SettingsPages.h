#pragma once
// The pages of the Settings window, each keeping its switches and boxes through the settings store
// as soon as the person changes them, and following a change made elsewhere, such as in the tray.
#include "BrowserEditor.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;

namespace kestrova {
class SettingsStore;
}

namespace kestrova::ui {

// Whether the person's session starts Kestrova, through its autostart entry.
struct SessionStart {
    std::function<bool()> starts;
    // Writes the entry (with `startRun`, one that starts a run at once) or removes it; why that
    // could not be done, or nothing once done.
    std::function<std::optional<QString>(bool on, bool startRun)> set;
};

// "Browse like a person" and its seconds on a page.
QWidget* NewReadingPage(SettingsStore& store, QWidget* parent);
// When a run holds back: while the person uses the computer, outside active hours, on battery,
// while another program is full screen. `fullScreenStartsOn`: that last hold's state while the file
// keeps none, which the file alone cannot know (it is on where a tray is present).
QWidget* NewHoldsPage(SettingsStore& store, bool fullScreenStartsOn, QWidget* parent);
// Where runs find their browser, and the extra switches a browser may be given.
QWidget* NewBrowserPage(BrowserEditor& editor, const QStringList& browserSwitches, QWidget* parent);

// Starting with the session, and keeping the screen awake during a run.
class DesktopPage final : public QWidget {
public:
    DesktopPage(SettingsStore& store, SessionStart session, QWidget* parent);

    // The switches as the autostart folder and the store hold them now.
    void showSessionStart();

private:
    void startWithSession(bool on, bool startRun);

    SettingsStore& m_store;
    SessionStart m_session;
    QCheckBox* m_start = nullptr;
    QCheckBox* m_startRun = nullptr;
    QLabel* m_problem = nullptr;
};

} // namespace kestrova::ui
