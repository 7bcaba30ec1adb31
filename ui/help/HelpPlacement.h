#pragma once
#include <QRect>
#include <QSize>

namespace kestrova {

// Window geometry is worked out in twips, as the layout was designed: 15 twips make one pixel.
constexpr int twipsPerPixel = 15;
// The help window's inner area when it is first loaded.
constexpr int helpWidthTwips = 10005;
constexpr int helpHeightTwips = 7980;
// The help box keeps this margin to every side of the window's inner area.
constexpr int helpMarginTwips = 200;

// Where the help box goes in an inner area of `inner` pixels. An area too small for both margins
// gives the box no room rather than a negative size.
QRect helpBoxGeometry(QSize inner);

} // namespace kestrova
