#pragma once
// Kestrova's own icon, every drawn size, from the program's resources.
#include <QIcon>

namespace kestrova::app {

QIcon ProgramIcon();

} // namespace kestrova::app
