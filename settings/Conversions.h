#pragma once
// Text-to-number conversions shared by every reader of a setting.
//
// Accepted: optional blanks, an optional sign, digits with an optional decimal point ("." in any
// locale), an optional exponent, optional blanks. Whole numbers are rounded to the nearest, a half
// going to the even neighbour. Each throws UnusableNumber.
#include "platform/Failure.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

// A text that is no usable number, and why ("is not a number", "is too large", ...). The
// conversions do not know whose text they read: the catalogue's readers name the box.
class UnusableNumber : public Failure {
public:
    UnusableNumber(std::string_view text, std::string_view why);
    const std::string& why() const noexcept { return m_why; }

private:
    std::string m_why;
};

std::int32_t TextToLong(std::string_view text);
std::int16_t TextToInteger(std::string_view text);
float TextToSingle(std::string_view text);
double TextToDouble(std::string_view text);

} // namespace kestrova
