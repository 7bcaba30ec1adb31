/*
 * Corrects the browsing-time boxes by reading a box's text, testing it, and writing a replacement
 * only where it differs from what the box holds.
 */
#include "TypingRules.h"

#include "Catalogue.h"
#include "Conversions.h"
#include "platform/Failure.h"

#include <optional>
#include <string>

namespace kestrova {
namespace {

// Half-typed text such as "-" or "1e" makes TextToDouble throw; the empty result then makes the
// callers skip their comparison.
std::optional<double> ValueOf(Controls& controls, std::string_view box)
{
    try {
        return TextToDouble(controls.text(box));
    } catch (const Failure&) {
        return std::nullopt;
    }
}

// The comparison ends the nesting: hours "0" still meets the <= 0 test on the nested run, but
// equal text is not written again.
void WriteIfChanged(Controls& controls, std::string_view box, std::string_view text)
{
    if (controls.text(box) != text)
        controls.setText(box, text);
}

} // namespace

void ApplyHoursRule(Controls& controls)
{
    const std::string_view kHours = SettingOf(Box::BrowsingHours).name;
    if (controls.text(kHours).empty())
        WriteIfChanged(controls, kHours, "0");
    if (const auto v = ValueOf(controls, kHours); v && *v <= 0)
        WriteIfChanged(controls, kHours, "0");
}

void ApplyMinutesRule(Controls& controls)
{
    const std::string_view kMinutes = SettingOf(Box::BrowsingMinutes).name;
    if (controls.text(kMinutes).empty())
        WriteIfChanged(controls, kMinutes, "1");
    if (const auto v = ValueOf(controls, kMinutes); v && *v <= 0)
        WriteIfChanged(controls, kMinutes, "1");
    if (const auto v = ValueOf(controls, kMinutes); v && *v > 60)
        WriteIfChanged(controls, kMinutes, "60");
}

} // namespace kestrova
