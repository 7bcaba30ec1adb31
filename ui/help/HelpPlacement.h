#pragma once
#include "ui/Twips.h"

#include <QRect>
#include <QSize>

namespace kestrova::ui::help {

// The help window's inner area when it is first loaded.
constexpr int kHelpWidthTwips = 10005;
constexpr int kHelpHeightTwips = 7980;
// The help box keeps this margin to every side of the window's inner area.
constexpr int kHelpMarginTwips = 200;

// Where the help box goes in an inner area of `inner` pixels. An area too small for both margins
// gives the box no room rather than a negative size.
QRect HelpBoxGeometry(QSize inner);

} // namespace kestrova::ui::help
