#pragma once
// "Settings": what goes beyond the main window's form, a page for each concern, chosen from a list
// on the left. Each change is kept as soon as it is made, as the main window's are: a switch as it
// is clicked, a text as the person leaves its box or presses Enter; a text that cannot be used is
// marked and not kept. One Close button; Escape closes too.
#include "BrowserEditor.h"
#include "SettingsPages.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QStackedWidget;

namespace kestrova {
class SettingsStore;
}

namespace kestrova::ui {

// In the order of the page list.
enum class SettingsPage { Reading, Holds, Browser, Desktop };

// What the window reaches beyond the settings store.
struct SettingsWindowParts {
    BrowserEditor::Read readBrowser;
    BrowserEditor::Keep keepBrowser;
    SessionStart session;
    QStringList browserSwitches; // the extra browser switches allowed, as written: "--lang=TAG"
    bool fullScreenStartsOn = false; // the full-screen hold while the file keeps none: on with a tray
};

class SettingsWindow final : public QDialog {
    Q_OBJECT
public:
    // `store` must outlive the window.
    SettingsWindow(SettingsStore& store, SettingsWindowParts parts, QWidget* parent = nullptr);

    void showPage(SettingsPage page);
    SettingsPage page() const;

signals:
    // A different browser was kept: `name` is the server's, empty for this computer's browser.
    void browserKept(const QString& name);

protected:
    // What lives outside the store, the kept browser and the autostart entry, is shown afresh.
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* m_pages = nullptr;
    QStackedWidget* m_stack = nullptr;
    BrowserEditor* m_browser = nullptr;
    DesktopPage* m_desktop = nullptr;
};

} // namespace kestrova::ui
