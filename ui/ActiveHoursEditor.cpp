#include "ActiveHoursEditor.h"

#include "InvalidMarks.h"
#include "platform/Failure.h"
#include "timing/ActiveHours.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrova::ui {

ActiveHoursEditor::ActiveHoursEditor(const ActiveHoursChoice& now, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("edtActiveHours"));
    auto* layout = new QVBoxLayout(this); // each widget here is owned by the editor
    layout->setContentsMargins({});
    m_keep = new QCheckBox(QStringLiteral("Keep to &active hours"), this);
    m_keep->setObjectName(QStringLiteral("chkKeepActiveHours"));
    m_keep->setAccessibleName(QStringLiteral("Keep to active hours"));
    auto* label = new QLabel(QStringLiteral("&Days and times, such as Mon-Fri 08:30-12:00,13:00-17:30; Sat 22:00-02:00"),
                             this);
    label->setWordWrap(true);
    m_schedule = new QLineEdit(this);
    m_schedule->setObjectName(QStringLiteral("txtActiveHours"));
    m_schedule->setAccessibleName(QStringLiteral("Active hours"));
    m_schedule->setAccessibleDescription(QStringLiteral("Days and times, such as Mon-Fri 08:30-17:30"));
    m_schedule->setMinimumWidth(420);
    label->setBuddy(m_schedule);
    m_wrong = new QLabel(this);
    m_wrong->setObjectName(QStringLiteral("lblActiveHoursWrong"));
    m_wrong->setWordWrap(true);
    m_wrong->setStyleSheet(QStringLiteral("color: #c00000")); // as the other windows say what is wrong
    m_wrong->hide();
    for (QWidget* widget : {static_cast<QWidget*>(m_keep), static_cast<QWidget*>(label),
                            static_cast<QWidget*>(m_schedule), static_cast<QWidget*>(m_wrong)})
        layout->addWidget(widget);
    showChoice(now);

    connect(m_keep, &QCheckBox::clicked, this, &ActiveHoursEditor::switchClicked);
    // The mark is for the text it was given: it goes as soon as the text changes.
    connect(m_schedule, &QLineEdit::textEdited, this, [this] { mark({}); });
    connect(m_schedule, &QLineEdit::editingFinished, this, &ActiveHoursEditor::scheduleFinished);
}

std::optional<std::string> ActiveHoursEditor::schedule() const
{
    try {
        return ActiveHours::parse(m_schedule->text().trimmed().toStdString()).text();
    } catch (const Failure&) {
        return std::nullopt;
    }
}

std::optional<ActiveHoursChoice> ActiveHoursEditor::read()
{
    std::string canonical;
    try {
        canonical = ActiveHours::parse(m_schedule->text().trimmed().toStdString()).text();
    } catch (const Failure& failure) {
        mark(QString::fromStdString(failure.what()));
        return std::nullopt;
    }
    if (m_keep->isChecked() && canonical.empty()) {
        mark(QStringLiteral("Active hours: the box is empty; give days and times, or leave the switch off."));
        return std::nullopt;
    }
    return ActiveHoursChoice{m_keep->isChecked(), canonical};
}

void ActiveHoursEditor::showChoice(const ActiveHoursChoice& choice)
{
    m_keep->setChecked(choice.keep);
    m_schedule->setText(QString::fromStdString(choice.schedule));
    mark({});
}

void ActiveHoursEditor::mark(const QString& why)
{
    MarkUnusable(*m_schedule, why.toStdString());
    m_wrong->setText(why);
    m_wrong->setVisible(!why.isEmpty());
}

} // namespace kestrova::ui
