#pragma once
// The corrections made to the browsing-time boxes each time their text changes. Each step reads
// the box afresh; a write that changes the text raises the same rule again, one level deeper.
// A text that is not a number is left alone.
#include "platform/Controls.h"

namespace kestrova {

void ApplyHoursRule(Controls& controls);   // txtBrowsingHours: empty or <= 0 gives "0"
void ApplyMinutesRule(Controls& controls); // txtBrowsingMinutes: empty or <= 0 gives "1", > 60 gives "60"

} // namespace kestrova
