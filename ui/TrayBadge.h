#pragma once
// The tray icon's picture: the program's icon, with a badge while a run goes on or is paused.
#include "ui/TrayStatus.h"

#include <QIcon>

namespace kestrova::ui {

// `base` is the program's icon; when it is null a plain one is drawn in its place.
QIcon TrayBadgeIcon(const QIcon& base, TrayStatus::State state);

} // namespace kestrova::ui
