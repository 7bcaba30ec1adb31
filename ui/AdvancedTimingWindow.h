#pragma once
// The two small windows that hold the four alternative intervals of the advanced timing.
#include <QWidget>

namespace kestrova::ui {

class AdvancedTimingWindow final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Web, Cursor };
    explicit AdvancedTimingWindow(Kind kind);

    // Brings up this one window, shown or not; its texts are as the user left them.
    void showWindow();
};

} // namespace kestrova::ui
