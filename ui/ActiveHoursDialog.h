#pragma once
// "Active hours…": the switch "Keep to active hours" and the schedule's box, with OK and Cancel.
// A schedule that cannot be read keeps the dialog open, its box marked light red and a line under
// it naming the box and what is wrong.
#include "ActiveHoursEditor.h"

#include <QDialog>

#include <optional>

namespace kestrova::ui {

class ActiveHoursDialog final : public QDialog {
public:
    ActiveHoursDialog(const ActiveHoursChoice& now, QWidget* parent = nullptr);

    // What OK accepted; empty until it did.
    const std::optional<ActiveHoursChoice>& chosen() const { return m_chosen; }

    // Opens the dialog modally over `parent`; what OK accepted, or nothing on Cancel.
    static std::optional<ActiveHoursChoice> Ask(const ActiveHoursChoice& now, QWidget* parent);

    void accept() override;

private:
    ActiveHoursEditor* m_editor = nullptr;
    std::optional<ActiveHoursChoice> m_chosen;
};

} // namespace kestrova::ui
