#include "ActiveHoursDialog.h"

#include "Layout.h"
#include "platform/Failure.h"
#include "timing/ActiveHours.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrova::ui {

ActiveHoursDialog::ActiveHoursDialog(const ActiveHoursChoice& now, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmActiveHours"));
    setWindowTitle(QStringLiteral("Active hours"));
    auto* layout = new QVBoxLayout(this); // each widget here is owned by the dialog
    m_keep = new QCheckBox(QStringLiteral("Keep to active hours"), this);
    m_keep->setObjectName(QStringLiteral("chkKeepActiveHours"));
    m_keep->setChecked(now.keep);
    auto* label = new QLabel(QStringLiteral("Days and times, such as Mon-Fri 08:30-12:00,13:00-17:30; Sat 22:00-02:00"), this);
    m_schedule = new QLineEdit(QString::fromStdString(now.schedule), this);
    m_schedule->setObjectName(QStringLiteral("txtActiveHours"));
    m_schedule->setMinimumWidth(420);
    label->setBuddy(m_schedule);
    m_wrong = new QLabel(this);
    m_wrong->setObjectName(QStringLiteral("lblActiveHoursWrong"));
    m_wrong->setWordWrap(true);
    m_wrong->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ActiveHoursDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ActiveHoursDialog::reject);
    // The mark goes as soon as the text changes; OK reads it again.
    connect(m_schedule, &QLineEdit::textEdited, this, [this] { mark({}); });
    for (QWidget* widget : {static_cast<QWidget*>(m_keep), static_cast<QWidget*>(label),
                            static_cast<QWidget*>(m_schedule), static_cast<QWidget*>(m_wrong),
                            static_cast<QWidget*>(buttons)})
        layout->addWidget(widget);
}

void ActiveHoursDialog::accept()
{
    const std::string text = m_schedule->text().trimmed().toStdString();
    std::string canonical;
    try {
        canonical = ActiveHours::parse(text).text();
    } catch (const Failure& failure) {
        mark(QString::fromStdString(failure.what()));
        return;
    }
    if (m_keep->isChecked() && canonical.empty()) {
        mark(QStringLiteral("Active hours: the box is empty; give days and times, or leave the switch off."));
        return;
    }
    m_chosen = ActiveHoursChoice{m_keep->isChecked(), canonical};
    QDialog::accept();
}

void ActiveHoursDialog::mark(const QString& why)
{
    QPalette look = why.isEmpty() ? QPalette() : m_schedule->palette();
    if (!why.isEmpty())
        look.setColor(QPalette::Base, kInvalidBackground);
    m_schedule->setPalette(look);
    m_schedule->setToolTip(why);
    m_wrong->setText(why);
    m_wrong->setVisible(!why.isEmpty());
}

std::optional<ActiveHoursChoice> ActiveHoursDialog::Ask(const ActiveHoursChoice& now, QWidget* parent)
{
    ActiveHoursDialog dialog(now, parent);
    dialog.exec();
    return dialog.chosen();
}

} // namespace kestrova::ui
