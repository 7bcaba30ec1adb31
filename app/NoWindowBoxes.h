#pragma once
// The boxes of a run with no window, set from its options as a person would fill the window's
// boxes, and checked by the catalogue's own rules with the mode boxes as the options leave them.
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QString>

#include <optional>

namespace kestrova::app {

// Appends the boxes that `parser`'s options and `presets` (the like-a-person switch, the dwell)
// set to `presets.settings`, or says why an option's value cannot be used ("--confine: ...").
std::optional<QString> SetNoWindowBoxes(const QCommandLineParser& parser, Presets& presets);

} // namespace kestrova::app
