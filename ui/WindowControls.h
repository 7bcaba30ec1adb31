#pragma once
// kestrova::Controls over the real windows: a name reaches the control of that object name, in the
// main window first, then in the two advanced timing windows.
#include "platform/Controls.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kestrova::ui {

class WindowControls final : public Controls {
public:
    using Report = std::function<void(const std::string& box, const std::string& why)>;

    WindowControls(QList<QWidget*> windows, Report report);

    std::string text(std::string_view name) override;
    void setText(std::string_view name, std::string_view text) override;
    int check(std::string_view name) override;
    void setEnabled(std::string_view name, bool enabled) override;
    void reportUnusable(std::string_view name, std::string_view why) override;

    // Throws Failure when no window holds a control of that name and type.
    template <typename T>
    T& find(std::string_view name) const;

private:
    QList<QPointer<QWidget>> m_windows;
    Report m_report;
};

} // namespace kestrova::ui
