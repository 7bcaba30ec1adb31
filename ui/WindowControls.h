#pragma once
// kestrova::Controls over the real windows: a name reaches the control of that object name, in the
// main window first, then in the two advanced timing windows.
#include "ControlTable.h"
#include "platform/Controls.h"

#include <functional>

namespace kestrova::ui {

class WindowControls final : public Controls {
public:
    using Report = std::function<void(const std::string& box, const std::string& why)>;

    // `controls`: the main window's controls, then those of the advanced timing windows.
    WindowControls(ControlTable controls, Report report);

    std::string text(std::string_view name) override;
    void setText(std::string_view name, std::string_view text) override;
    int check(std::string_view name) override;
    void setEnabled(std::string_view name, bool enabled) override;
    void reportUnusable(std::string_view name, std::string_view why) override;

    // Throws Failure when no window holds a control of that name and type.
    template <typename T>
    T& find(std::string_view name) const;

private:
    ControlTable m_controls;
    Report m_report;
};

} // namespace kestrova::ui
