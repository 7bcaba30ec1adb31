#pragma once
// frmKestrova1: the program's control panel. It holds the run settings, shows the current web
// site and carries the buttons of a run; Start, Stop, Exit and the help buttons are handed on as
// signals.
#include "ControlTable.h"
#include "run/RunObserver.h"
#include "settings/Catalogue.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kestrova::ui {

class AdvancedTimingWindow;
class CurrentSiteBox;
class InvalidMarks;
class RunActions;
class WindowControls;

// The button of the General Settings frame that opens the Browser dialog.
inline constexpr std::string_view kBrowserButton = "cmdBrowser";

class MainWindow final : public QWidget {
    Q_OBJECT
public:
    // The advanced timing windows are the program's; the main window shows them. `programFolder`
    // is where the Load File dialog opens.
    MainWindow(AdvancedTimingWindow& advancedWeb, AdvancedTimingWindow& advancedCursor, QString programFolder);
    ~MainWindow() override;

    const QString& urlFileName() const { return m_urlFileName; }
    // The list file as the Load File dialog stores it: the next run reads it, txtUrlFile shows it.
    void setListFile(const QString& path);
    AdvancedTimingWindow& advancedTimingWeb() { return m_advancedWeb; }
    AdvancedTimingWindow& advancedTimingCursor() { return m_advancedCursor; }
    // The settings as the engine reads them, by control name, across all three windows.
    WindowControls& controls() { return *m_controls; }
    // Marks a box whose text a run could not use, until its text changes.
    void reportUnusable(const std::string& box, const std::string& why);
    // Start, Stop and Exit, as the buttons and the tray's menu share them.
    RunActions& runActions() { return *m_actions; }
    // txtCurrentWebSite, told of the run by the engine.
    RunObserver& currentSite();
    // The main window's box of a run setting (not an alternative interval).
    QLineEdit& settingBox(Box box) const;
    QCheckBox& pauseBox() const;
    QPushButton& browserButton() const;
    QCheckBox& likeAPersonBox() const;

signals:
    void startRequested();
    void stopRequested();
    void exitRequested();
    // The Browser button: where runs find their browser is to be chosen.
    void browserRequested();
    // "Active hours…" in the Cursor Movement frame: the program opens its dialog.
    void activeHoursRequested();
    // A "?" button or the description button: the help window shows `fileName` from the program's
    // folder under `caption`.
    void helpRequested(const QString& fileName, const QString& caption);

protected:
    // Closing the main window is Exit: a run must not go on with no window to stop it.
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void loadStep();
    void connectHandlers();
    void chooseListFile();
    template <typename T>
    T* control(std::string_view name) const;

    AdvancedTimingWindow& m_advancedWeb;
    AdvancedTimingWindow& m_advancedCursor;
    QString m_programFolder;
    QString m_urlFileName;
    ControlTable m_named; // every control of kControls
    std::unique_ptr<WindowControls> m_controls;
    std::unique_ptr<InvalidMarks> m_marks;
    std::unique_ptr<RunActions> m_actions;
    std::unique_ptr<CurrentSiteBox> m_currentSite;
};

} // namespace kestrova::ui
