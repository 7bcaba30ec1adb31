#pragma once
// The window services of kestrova::WindowServices carried out with Qt Widgets, and the few more
// that the program needs to put its windows together (the main window, the closers, its own folder).
#include "platform/WindowServices.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace kestrova {

class QtWindowServices final : public WindowServices {
public:
    // Hides every window and quits the event loop; the program then unwinds.
    void endProgram() override;
    void messageBox(std::string_view text, std::string_view title) override;
    void closeWindow(SecondaryWindow window) override;
    void restoreMainWindow() override;
    void report(std::string_view line) override;

    void setMainWindow(QWidget* window) { m_main = window; }
    // How a secondary window is closed; a window with no closer is taken as never opened.
    void setCloser(SecondaryWindow window, std::function<void()> closer);

    // The folder of the program file, without a trailing separator.
    static QString programFolder();
    // The modal dialog open now, or null: what the scheduler waits for in a program with windows.
    static QObject* modalDialog();

private:
    QPointer<QWidget> m_main;
    std::array<std::function<void()>, 3> m_closers;
};

} // namespace kestrova
