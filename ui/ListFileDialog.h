#pragma once
// The Open dialog of the Load File button.
#include <QString>

#include <optional>

class QWidget;

namespace kestrova::ui {

// Modal over `parent`, preset with `presetFile` (a folder and a name pattern such as "*.txt").
// Empty when the user cancelled.
std::optional<QString> ChooseListFile(QWidget* parent, const QString& presetFile);

} // namespace kestrova::ui
