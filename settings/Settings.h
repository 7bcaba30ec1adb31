#pragma once
// Run settings: the catalogue of boxes a run reads, the text conversions and the browsing-time
// typing rules. No window toolkit here:
// the settings themselves live in the windows and are read through kestrova::Controls.
#include "Catalogue.h"
#include "Conversions.h"
#include "TypingRules.h"
