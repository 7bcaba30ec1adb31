#pragma once
// The file of settings kept between starts (QSettings' own, under the user's configuration folder):
// every change is written at once, and the file is left readable by its owner alone every time,
// since it may keep a WebDriver server's password.
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace kestrova {

// A key and its new value; a null QVariant removes the key.
using KeptValue = std::pair<QString, QVariant>;

// Writes `values` now, not when the program ends (Exit ends it without running any destructor).
// Nothing when they were kept; otherwise the settings file's path, for a message that names it.
std::optional<QString> WriteKeptSettings(const std::vector<KeptValue>& values);

// Makes a settings file that other accounts could read or write readable by its owner alone.
// Returns whether it was changed, for a line that says so when the file keeps a secret.
bool MakeKeptSettingsOwnerOnly();

} // namespace kestrova
