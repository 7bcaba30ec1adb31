#include "ProgramIcon.h"

namespace kestrova::app {

QIcon ProgramIcon()
{
    QIcon icon;
    // The same renderings the desktop takes from the icon theme, so the window and the menu match.
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/kestrova.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace kestrova::app
