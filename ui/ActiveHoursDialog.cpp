#include "ActiveHoursDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace kestrova::ui {

ActiveHoursDialog::ActiveHoursDialog(const ActiveHoursChoice& now, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmActiveHours"));
    setWindowTitle(QStringLiteral("Active hours"));
    auto* layout = new QVBoxLayout(this); // each widget here is owned by the dialog
    m_editor = new ActiveHoursEditor(now, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ActiveHoursDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ActiveHoursDialog::reject);
    layout->addWidget(m_editor);
    layout->addWidget(buttons);
}

void ActiveHoursDialog::accept()
{
    m_chosen = m_editor->read();
    if (m_chosen)
        QDialog::accept();
}

std::optional<ActiveHoursChoice> ActiveHoursDialog::Ask(const ActiveHoursChoice& now, QWidget* parent)
{
    ActiveHoursDialog dialog(now, parent);
    dialog.exec();
    return dialog.chosen();
}

} // namespace kestrova::ui
