#pragma once
// The two small windows that hold the four alternative intervals of the advanced timing.
#include "ControlTable.h"

#include <QWidget>

namespace kestrova::ui {

class AdvancedTimingWindow final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Web, Cursor };
    explicit AdvancedTimingWindow(Kind kind);

    // Brings up this one window, shown or not; its texts are as the user left them.
    void showWindow();
    // Its boxes, labels and Done button.
    const ControlTable& controls() const { return m_controls; }

private:
    ControlTable m_controls;
};

} // namespace kestrova::ui
