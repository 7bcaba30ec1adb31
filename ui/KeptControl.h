#pragma once
// A control that shows a kept setting: started from the settings store, writing there each change
// the person makes, and following the setting when another window or menu changes it.
#include "platform/qt/SettingsStore.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QLineEdit;

namespace kestrova::ui {

// Only the person's own changes are kept (a click or a key, not the program's setChecked or
// setText, such as a command-line preset, which holds for this launch only). A change that cannot
// be written is told in the control's tooltip; the store says it once on standard error.
void KeepSwitch(SettingsStore& store, SettingsKey key, QAbstractButton& button);
// `usable` says whether a text may be kept; the box starts with `start` while the store keeps no
// usable text.
void KeepText(SettingsStore& store, SettingsKey key, QLineEdit& box, const QString& start,
              std::function<bool(const QString&)> usable);

} // namespace kestrova::ui
