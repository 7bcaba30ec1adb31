#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace kestrova {

// The standard output of a short helper command, or empty when it fails or takes too long.
std::string CommandOutput(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

} // namespace kestrova
