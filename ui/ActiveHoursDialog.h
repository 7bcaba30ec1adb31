#pragma once
// "Active hours…": the switch "Keep to active hours" and the schedule's box, with OK and Cancel.
// A schedule that cannot be read keeps the dialog open, its box marked light red and a line under
// it naming the box and what is wrong.
#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kestrova::ui {

struct ActiveHoursChoice {
    bool keep = false;
    std::string schedule; // canonical text; empty for none

    bool operator==(const ActiveHoursChoice&) const = default;
};

class ActiveHoursDialog final : public QDialog {
public:
    ActiveHoursDialog(const ActiveHoursChoice& now, QWidget* parent = nullptr);

    // What OK accepted; empty until it did.
    const std::optional<ActiveHoursChoice>& chosen() const { return m_chosen; }

    // Opens the dialog modally over `parent`; what OK accepted, or nothing on Cancel.
    static std::optional<ActiveHoursChoice> Ask(const ActiveHoursChoice& now, QWidget* parent);

    void accept() override;

private:
    void mark(const QString& why);

    QCheckBox* m_keep = nullptr;
    QLineEdit* m_schedule = nullptr;
    QLabel* m_wrong = nullptr;
    std::optional<ActiveHoursChoice> m_chosen;
};

} // namespace kestrova::ui
