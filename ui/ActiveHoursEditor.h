#pragma once
// The switch "Keep to active hours", the schedule's box, and under it a line naming the box and
// what is wrong with a schedule that cannot be read, the box marked light red meanwhile. The
// Settings window's holds page shows it.
#include <QString>
#include <QWidget>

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

class ActiveHoursEditor final : public QWidget {
    Q_OBJECT
public:
    explicit ActiveHoursEditor(const ActiveHoursChoice& now, QWidget* parent = nullptr);

    // The choice shown, its schedule in canonical text; nothing when the schedule cannot be read,
    // or the switch is on with an empty box, and then the box is marked and the line says why.
    std::optional<ActiveHoursChoice> read();
    // The schedule alone, in canonical text; nothing (and no mark) when it cannot be read.
    std::optional<std::string> schedule() const;
    // Shows `choice` afresh, without a mark.
    void showChoice(const ActiveHoursChoice& choice);
    // `why` under the box, and the box marked; an empty `why` takes the mark away.
    void mark(const QString& why);

    QCheckBox& keepBox() const { return *m_keep; }
    QLineEdit& scheduleBox() const { return *m_schedule; }

signals:
    // The person turned the switch on or off.
    void switchClicked(bool on);
    // The person left the schedule's box, or pressed Enter in it.
    void scheduleFinished();

private:
    QCheckBox* m_keep = nullptr;
    QLineEdit* m_schedule = nullptr;
    QLabel* m_wrong = nullptr;
};

} // namespace kestrova::ui
