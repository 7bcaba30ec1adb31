#pragma once
// The program's windows: the main window, the two advanced timing windows, the help viewer and the
// Settings window, loaded hidden, and made known to the window services that show, restore and close them.
#include "platform/qt/QtWindowServices.h"
#include "platform/qt/SettingsStore.h"
#include "ui/AdvancedTimingWindow.h"
#include "ui/MainWindow.h"
#include "ui/SettingsWindow.h"
#include "ui/help/HelpViewer.h"

#include <QLineEdit>

#include <optional>

namespace kestrova::app {

// What the Settings window reaches beyond the store: the kept browser, the autostart entry, the
// browser switches allowed, and the full-screen hold's start value where a tray is present.
ui::SettingsWindowParts SettingsWindowPartsFor(SettingsStore& store);

class Windows {
public:
    // `programFolder` holds the help documents and is where the Load File dialog opens; the
    // windows' kept settings are read from and written to `store`, which must outlive them.
    Windows(QtWindowServices& services, SettingsStore& store, const QString& programFolder);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    ui::MainWindow& main() { return m_main; }
    ui::SettingsWindow& settings() { return m_settings; }
    // Shows the Settings window, at `page` when one is named, else at the page it showed last.
    void openSettings(std::optional<ui::SettingsPage> page = std::nullopt);

private:
    QtWindowServices& m_services;
    // Loaded at start-up, first the cursor window, then the web window.
    ui::AdvancedTimingWindow m_advancedCursor{ui::AdvancedTimingWindow::Kind::Cursor};
    ui::AdvancedTimingWindow m_advancedWeb{ui::AdvancedTimingWindow::Kind::Web};
    ui::help::HelpViewer m_help;
    // The seconds on a page as a run reads them, by the box's name: the Settings window's Reading
    // page shows and changes them, and this box follows the store as that page's box does.
    QLineEdit m_dwell;
    ui::MainWindow m_main;
    // Over the main window, whose Settings… button opens it.
    ui::SettingsWindow m_settings;
};

} // namespace kestrova::app
