#include "HelpPlacement.h"

#include <algorithm>
#include <cmath>

namespace kestrova {
namespace {

int toPixels(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixel));
}

} // namespace

QRect helpBoxGeometry(QSize inner)
{
    const int widthTwips = inner.width() * twipsPerPixel;
    const int heightTwips = inner.height() * twipsPerPixel;
    return QRect(toPixels(helpMarginTwips), toPixels(helpMarginTwips),
                 std::max(0, toPixels(widthTwips - 2 * helpMarginTwips)),
                 std::max(0, toPixels(heightTwips - 2 * helpMarginTwips)));
}

} // namespace kestrova
