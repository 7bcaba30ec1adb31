#include "HelpPlacement.h"

#include <algorithm>

namespace kestrova::ui::help {
QRect HelpBoxGeometry(QSize inner)
{
    const int widthTwips = inner.width() * kTwipsPerPixel;
    const int heightTwips = inner.height() * kTwipsPerPixel;
    return QRect(TwipsToPixels(kHelpMarginTwips), TwipsToPixels(kHelpMarginTwips),
                 std::max(0, TwipsToPixels(widthTwips - 2 * kHelpMarginTwips)),
                 std::max(0, TwipsToPixels(heightTwips - 2 * kHelpMarginTwips)));
}

} // namespace kestrova::ui::help
