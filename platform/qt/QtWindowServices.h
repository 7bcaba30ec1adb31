#pragma once
// The window services of kestrova::WindowServices carried out with Qt Widgets, and the few more
// that the program needs to put its windows together (the main window, the closers, its own folder).
#include "platform/WindowServices.h"
#include "platform/qt/YieldPace.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

namespace kestrova {

class QtWindowServices final : public WindowServices {
public:
    QtWindowServices();

    // The one place that lets Qt process events. Paced: see YieldPace.
    void yield() override;
    // Runs the shutdown hook, then ends the process at once: no destructor, no further handler.
    [[noreturn]] void endProgram() override;
    void messageBox(std::string_view text, std::string_view title) override;
    void closeWindow(SecondaryWindow window) override;
    void restoreMainWindow() override;
    void report(std::string_view line) override;

    void setMainWindow(QWidget* window) { m_main = window; }
    // How a secondary window is closed; a window with no closer is taken as never opened.
    void setCloser(SecondaryWindow window, std::function<void()> closer);
    // Must not throw; it runs on the way out, for example to end child processes.
    void setShutdownHook(std::function<void()> hook) { m_shutdownHook = std::move(hook); }

    // The folder of the program file, without a trailing separator.
    static QString programFolder();

    std::int64_t yields() const { return m_pace.yields(); }

private:
    YieldPace m_pace;
    QTimer m_wake;
    QPointer<QWidget> m_main;
    std::array<std::function<void()>, 3> m_closers;
    std::function<void()> m_shutdownHook;
};

} // namespace kestrova
