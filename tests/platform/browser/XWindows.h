#pragma once
#include <string>
#include <vector>

namespace kestrova::test {

// The shown top-level windows of the X display whose WM_CLASS class is `windowClass`.
std::vector<unsigned long> TopLevelWindows(const std::string& windowClass);

// Asks the window to close, as a window manager does when the user clicks its close button:
// a WM_DELETE_WINDOW client message. There is no window manager under Xvfb to do it.
void CloseAsUser(unsigned long window);

// Clicks the left button in the middle of the window, as the person at the computer would.
void ClickInside(unsigned long window);

} // namespace kestrova::test
