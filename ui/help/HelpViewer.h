#pragma once
#include <QString>

#include <memory>

class QTextBrowser;
class QWidget;

namespace kestrova::ui::help {

class HelpWindow;

// The one help window of the program. It is loaded by the first open(), unloaded by its close
// box or close(), and loaded afresh by the next open().
class HelpViewer {
public:
    // `documentFolder` holds the help documents: the program's own folder.
    explicit HelpViewer(QString documentFolder);
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // Shows the window, modeless (loading it first if need be), puts `fileName` from the document
    // folder into the box, replacing what it showed, and sets the window's caption. A document that
    // is missing or unreadable is named in the box instead.
    void open(const QString& fileName, const QString& caption);
    // Unloads the window; nothing happens when it is not loaded.
    void close();

    // frmHelp, or nullptr while the window is not loaded.
    QWidget* window() const;
    // rtfHelp, or nullptr while the window is not loaded.
    QTextBrowser* box() const;

private:
    void unload();
    void showDocument(QTextBrowser& box, const QString& fileName) const;

    QString m_folder;
    std::unique_ptr<HelpWindow> m_window;
};

} // namespace kestrova::ui::help
