#pragma once
// "Seconds on a Page" of browsing like a person, 20 by default: the main window's box, started from
// the settings store and written back there each time the person types a text it can use (the
// switch itself is a plain kept switch, ui/KeptControl).
class QLineEdit;

namespace kestrova {
class SettingsStore;
}

namespace kestrova::ui {

// The box starts with its start text while the store keeps none it can use, and a text it cannot
// use is not kept.
void KeepDwellSetting(SettingsStore& store, QLineEdit& box);

} // namespace kestrova::ui
