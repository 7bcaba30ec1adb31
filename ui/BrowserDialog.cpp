#include "BrowserDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrova::ui {

BrowserDialog::BrowserDialog(QWidget* parent, Read read, Keep keep) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Browser"));
    auto* layout = new QVBoxLayout(this); // each widget here is owned by the dialog
    m_editor = new BrowserEditor(std::move(read), std::move(keep), this);
    layout->addWidget(m_editor);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &BrowserDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BrowserDialog::reject);
    layout->addWidget(buttons);
    connect(m_editor, &BrowserEditor::browserKept, this, &BrowserDialog::browserKept);
    showKept();
}

void BrowserDialog::showKept()
{
    m_editor->showKept();
    if (m_editor->remoteChosen())
        m_editor->urlBox().setFocus();
}

void BrowserDialog::accept()
{
    if (m_editor->keepShown())
        QDialog::accept();
    else if (m_editor->remoteChosen())
        m_editor->urlBox().setFocus();
}

} // namespace kestrova::ui
