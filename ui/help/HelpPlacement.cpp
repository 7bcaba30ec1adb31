#include "HelpPlacement.h"

#include <algorithm>

namespace kestrova {
QRect helpBoxGeometry(QSize inner)
{
    const int widthTwips = inner.width() * kTwipsPerPixel;
    const int heightTwips = inner.height() * kTwipsPerPixel;
    return QRect(twipsToPixels(kHelpMarginTwips), twipsToPixels(kHelpMarginTwips),
                 std::max(0, twipsToPixels(widthTwips - 2 * kHelpMarginTwips)),
                 std::max(0, twipsToPixels(heightTwips - 2 * kHelpMarginTwips)));
}

} // namespace kestrova
