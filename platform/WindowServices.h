#pragma once
#include <string_view>

namespace kestrova {

enum class SecondaryWindow { AdvancedTimingCursor, AdvancedTimingWeb, Help };

// The title of a message about the program itself, and the last paragraph of one after which the
// program ends. A run with no window, whose line names the program already and which ends by
// itself, leaves both out.
inline constexpr std::string_view kProgramTitle = "Kestrova";
inline constexpr std::string_view kRestartAdvice = "Restart Kestrova Program";

// What the engine needs from the window system.
class WindowServices {
public:
    virtual ~WindowServices() = default;
    // Hides every window at once and ends the event loop once the handler in progress returns;
    // the program then unwinds. The caller makes sure that nothing of its own goes on.
    virtual void endProgram() = 0;
    // Modal; one OK button, no icon. Line ends in `text` are CR LF.
    virtual void messageBox(std::string_view text, std::string_view title) = 0;
    // Closing a window that is not open does nothing.
    virtual void closeWindow(SecondaryWindow window) = 0;
    // Neither minimized nor maximized afterwards.
    virtual void restoreMainWindow() = 0;
    // One line on the program's standard error: something worth knowing that needs no window.
    virtual void report(std::string_view line) = 0;
};

} // namespace kestrova
