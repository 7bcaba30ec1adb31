#include "HelpPlacement.h"

#include <algorithm>

namespace kestrova {
QRect helpBoxGeometry(QSize inner)
{
    const int widthTwips = inner.width() * twipsPerPixel;
    const int heightTwips = inner.height() * twipsPerPixel;
    return QRect(twipsToPixels(helpMarginTwips), twipsToPixels(helpMarginTwips),
                 std::max(0, twipsToPixels(widthTwips - 2 * helpMarginTwips)),
                 std::max(0, twipsToPixels(heightTwips - 2 * helpMarginTwips)));
}

} // namespace kestrova
