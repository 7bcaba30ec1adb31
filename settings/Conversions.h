#pragma once
// Text-to-number conversions shared by every reader of a setting.
//
// Accepted: optional blanks, an optional sign, digits with an optional decimal point ("." in any
// locale), an optional exponent, optional blanks. Whole numbers are rounded to the nearest, a half
// going to the even neighbour. Each throws kestrova::Failure naming the control and the text.
#include <cstdint>
#include <string_view>

namespace kestrova {

std::int32_t TextToLong(std::string_view text, std::string_view control = {});
std::int16_t TextToInteger(std::string_view text, std::string_view control = {});
float TextToSingle(std::string_view text, std::string_view control = {});
double TextToDouble(std::string_view text, std::string_view control = {});

// The user-facing label of a box, for messages ("Hours" for txtBrowsingHours); the name itself
// when it has no label of its own.
std::string_view ControlLabel(std::string_view control);

} // namespace kestrova
