#pragma once
// "Browse like a person" and its seconds on a page, off and 20 by default: the main window's check
// box and box, started from the settings store and written back there each time the person
// changes them (as the pause setting is).
class QCheckBox;
class QLineEdit;

namespace kestrova {
class SettingsStore;
}

namespace kestrova::ui {

// The box starts with its start text while the store keeps none it can use, and a text it cannot
// use is not kept.
void KeepLikeAPersonSetting(SettingsStore& store, QCheckBox& box);
void KeepDwellSetting(SettingsStore& store, QLineEdit& box);

} // namespace kestrova::ui
