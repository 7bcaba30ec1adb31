#pragma once
// Text-to-number conversions shared by every reader of a setting.
//
// Accepted: optional blanks, an optional sign, digits with an optional decimal point ("." in any
// locale), an optional exponent, optional blanks. Whole numbers are rounded to the nearest, a half
// going to the even neighbour. Each throws kestrova::Failure naming the control and the text.
#include "platform/Failure.h"

#include <cstdint>
#include <string_view>

namespace kestrova {

std::int32_t TextToLong(std::string_view text, std::string_view control = {});
std::int16_t TextToInteger(std::string_view text, std::string_view control = {});
float TextToSingle(std::string_view text, std::string_view control = {});
double TextToDouble(std::string_view text, std::string_view control = {});

// The failure of a box's text: "<the box's name in messages>: \"<text>\" <why>", naming the box.
Failure UnusableText(std::string_view control, std::string_view text, std::string_view why);

} // namespace kestrova
