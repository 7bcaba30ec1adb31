#pragma once
// frmKestrova1: the program's control panel. It holds the run settings, shows the current web
// site and carries the buttons of a run; Start, Stop, Exit, Settings… and the help buttons are
// handed on as signals.
#include "ControlTable.h"
#include "run/RunObserver.h"
#include "settings/Catalogue.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrova::ui {

class AdvancedTimingWindow;
class CurrentSiteBox;
class InvalidMarks;
class RunActions;
class WindowControls;

// The button of the General Settings frame that opens the Settings window.
inline constexpr std::string_view kSettingsButton = "cmdSettings";

class MainWindow final : public QWidget {
    Q_OBJECT
public:
    // The advanced timing windows are the program's; the main window shows them. `elsewhere`: the
    // controls of the program's other windows that a run reads by name (the seconds on a page).
    // `programFolder` is where the Load File dialog opens.
    MainWindow(AdvancedTimingWindow& advancedWeb, AdvancedTimingWindow& advancedCursor, ControlTable elsewhere,
               QString programFolder);
    ~MainWindow() override;

    const QString& urlFileName() const { return m_urlFileName; }
    // The list file as the Load File dialog stores it: the next run reads it, txtUrlFile shows it.
    void setListFile(const QString& path);
    AdvancedTimingWindow& advancedTimingWeb() { return m_advancedWeb; }
    AdvancedTimingWindow& advancedTimingCursor() { return m_advancedCursor; }
    // The settings as the engine reads them, by control name, across all the windows.
    WindowControls& controls() { return *m_controls; }
    // Marks a box whose text a run could not use, until its text changes.
    void reportUnusable(const std::string& box, const std::string& why);
    // Start, Stop and Exit, as the buttons and the tray's menu share them.
    RunActions& runActions() { return *m_actions; }
    // txtCurrentWebSite, told of the run by the engine.
    RunObserver& currentSite();
    // The box of a run setting, in whichever window holds it.
    QLineEdit& settingBox(Box box) const;
    QCheckBox& pauseBox() const;
    QPushButton& settingsButton() const;
    QCheckBox& likeAPersonBox() const;

signals:
    void startRequested();
    void stopRequested();
    void exitRequested();
    // The Settings… button: the program opens its Settings window.
    void settingsRequested();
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

    AdvancedTimingWindow& m_advancedWeb;
    AdvancedTimingWindow& m_advancedCursor;
    ControlTable m_elsewhere;
    QString m_programFolder;
    QString m_urlFileName;
    ControlTable m_named; // every control of the form, by its object name, for the engine
    std::unique_ptr<WindowControls> m_controls;
    std::unique_ptr<InvalidMarks> m_marks;
    std::unique_ptr<RunActions> m_actions;
    std::unique_ptr<CurrentSiteBox> m_currentSite;

    // The controls the window itself wires, each made by build(); the window owns them all.
    QPushButton* m_description = nullptr;
    QLineEdit* m_currentSiteBox = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_exit = nullptr;

    QPushButton* m_webHelp = nullptr;
    QPushButton* m_advancedWebButton = nullptr;
    QLineEdit* m_webInterval = nullptr;
    QLabel* m_webIntervalLabel = nullptr;
    QCheckBox* m_advancedWebCheck = nullptr;
    QLineEdit* m_urlFile = nullptr;
    QPushButton* m_loadFile = nullptr;
    QCheckBox* m_pause = nullptr;
    QCheckBox* m_likeAPerson = nullptr;

    QPushButton* m_cursorHelp = nullptr;
    QPushButton* m_advancedCursorButton = nullptr;
    QLineEdit* m_cursorInterval = nullptr;
    QLabel* m_cursorIntervalLabel = nullptr;
    QCheckBox* m_advancedCursorCheck = nullptr;
    QCheckBox* m_confine = nullptr;
    QLineEdit* m_confinement = nullptr;
    QCheckBox* m_endClick = nullptr;
    QCheckBox* m_moveClicks = nullptr;

    QPushButton* m_generalHelp = nullptr;
    QLineEdit* m_hours = nullptr;
    QLineEdit* m_minutes = nullptr;
    QPushButton* m_settings = nullptr;
};

} // namespace kestrova::ui
