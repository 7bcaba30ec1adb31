#include "ListFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kestrova::ui {

std::optional<QString> ChooseListFile(QWidget* parent, const QString& presetFile)
{
    // Qt's own dialog: it reads the folder and the "*.txt" pattern from the preset name, and it
    // looks the same with or without a desktop.
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QFileInfo preset(presetFile);
    dialog.setDirectory(preset.absolutePath());
    dialog.setNameFilter(preset.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace kestrova::ui
