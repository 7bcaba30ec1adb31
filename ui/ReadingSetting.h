#pragma once
// "Browse like a person" and its seconds on a page, off and 20 by default: the main window's check
// box and box, started from the settings file (as the pause setting is) and written back there
// each time the person changes them.
#include <QString>

#include <optional>
#include <string_view>

class QCheckBox;
class QLineEdit;

namespace kestrova::ui {

bool LoadLikeAPerson();
// Empty once written; otherwise one line that says which file could not be written.
std::optional<QString> StoreLikeAPerson(bool on);
// The seconds on a page as last kept; the box's start text when none is kept, or the kept one
// is not a text the box can use.
QString LoadDwell();
std::optional<QString> StoreDwell(const QString& text);

// Start the check box and the box from the settings file, and write there each change the person
// makes by a click, a key or typing (a change made by the program, such as a command-line preset,
// holds for this launch only). A text the box cannot use is not kept. The first change that
// cannot be written is told once, on standard error and in the control's tooltip.
void KeepLikeAPersonSetting(QCheckBox& box);
void KeepDwellSetting(QLineEdit& box);

} // namespace kestrova::ui
