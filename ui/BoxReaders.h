#pragma once
// Whether a box's text can be used by the reader that a run reads it with, and why not.
#include "platform/Controls.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::ui {

struct BoxReader {
    std::string_view box;
    // The check box whose state changes how the box is read; empty when none does.
    std::string_view dependsOn;
};

// Every box that a run converts to a number.
const std::vector<BoxReader>& BoxReaders();

// Empty when the box's current text is usable; otherwise a sentence saying why not.
std::optional<std::string> WhyUnusable(Controls& controls, std::string_view box);

} // namespace kestrova::ui
