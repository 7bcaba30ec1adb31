#pragma once
#include <array>
#include <string_view>

namespace kestrova {

// The 41 built-in addresses. Plain addresses only: a program that visits pages on its own must
// never pose as a referral that earns somebody a commission.
extern const std::array<std::string_view, 41> kDefaultUrls;

} // namespace kestrova
