#include "TypingRules.h"

#include "Catalogue.h"
#include "Conversions.h"
#include "platform/Failure.h"

#include <optional>
#include <string>

namespace kestrova {
namespace {

std::optional<double> valueOf(Controls& controls, std::string_view box)
{
    try {
        return TextToDouble(controls.text(box), box);
    } catch (const Failure&) {
        return std::nullopt;
    }
}

void writeIfChanged(Controls& controls, std::string_view box, std::string_view text)
{
    if (controls.text(box) != text)
        controls.setText(box, text);
}

} // namespace

void ApplyHoursRule(Controls& controls)
{
    const std::string_view kHours = SettingOf(Box::BrowsingHours).name;
    if (controls.text(kHours).empty())
        writeIfChanged(controls, kHours, "0");
    if (const auto v = valueOf(controls, kHours); v && *v <= 0)
        writeIfChanged(controls, kHours, "0");
}

void ApplyMinutesRule(Controls& controls)
{
    const std::string_view kMinutes = SettingOf(Box::BrowsingMinutes).name;
    if (controls.text(kMinutes).empty())
        writeIfChanged(controls, kMinutes, "1");
    if (const auto v = valueOf(controls, kMinutes); v && *v <= 0)
        writeIfChanged(controls, kMinutes, "1");
    if (const auto v = valueOf(controls, kMinutes); v && *v > 60)
        writeIfChanged(controls, kMinutes, "60");
}

} // namespace kestrova
