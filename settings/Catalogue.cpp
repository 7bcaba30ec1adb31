#include "Catalogue.h"

#include "Conversions.h"
#include "platform/Failure.h"
#include "platform/ShownValue.h"

namespace kestrova {
namespace {

// A conversion whose failure names the box, so that the window can mark it.
template <typename Number>
Number Convert(Number (*convert)(std::string_view), std::string_view box, std::string_view text)
{
    try {
        return convert(text);
    } catch (const UnusableNumber& failure) {
        throw UnusableText(box, text, failure.why());
    }
}

std::int32_t ToSeconds(const BoxSetting& box, std::string_view text, std::int32_t perUnit)
{
    std::int32_t seconds = 0;
    if (__builtin_mul_overflow(Convert(TextToLong, box.name, text), perUnit, &seconds))
        throw UnusableText(box.name, text, "is too large");
    return seconds;
}

} // namespace

const BoxSetting* FindSetting(std::string_view name)
{
    for (const auto& setting : kBoxSettings)
        if (setting.name == name)
            return &setting;
    return nullptr;
}

const BoxSetting& AlternativeOf(Box fixed, int n)
{
    if (n < 1 || n > 4 || (fixed != Box::TimeIntervalWeb && fixed != Box::TimeIntervalCursor))
        throw Failure("No alternative " + std::to_string(n) + " for " + std::string(SettingOf(fixed).name));
    return SettingOf(static_cast<Box>(static_cast<int>(fixed) + n));
}

std::string MessageName(std::string_view control)
{
    const BoxSetting* setting = FindSetting(control);
    if (!setting)
        return control.empty() ? std::string("Value") : std::string(control);
    std::string_view label = setting->label;
    if (const auto unit = label.rfind(" ("); unit != std::string_view::npos && label.back() == ')')
        label = label.substr(0, unit);
    while (!label.empty() && label.back() == ' ')
        label.remove_suffix(1);
    return std::string(label);
}

Failure UnusableText(std::string_view control, std::string_view text, std::string_view why)
{
    std::string message = MessageName(control);
    message.append(": \"").append(ShownValue(text)).append("\" ").append(why);
    return Failure(message, std::string(control));
}

std::int32_t ReadBrowsingSeconds(const BoxSetting& box, std::string_view text)
{
    switch (box.reading) {
    case Reading::BrowsingHours:
        return ToSeconds(box, text, 3600);
    case Reading::BrowsingMinutes:
        return ToSeconds(box, text, 60);
    default:
        throw Failure(std::string(box.name) + " holds no browsing time");
    }
}

std::int32_t ReadInterval(const BoxSetting& box, std::string_view text, bool randomized)
{
    if (box.reading != Reading::Interval)
        throw Failure(std::string(box.name) + " holds no interval");
    const std::int32_t seconds =
        randomized ? Convert(TextToInteger, box.name, text) : Convert(TextToLong, box.name, text);
    if (seconds < kLeastInterval)
        throw UnusableText(box.name, text, "is too small: events would come less than a second apart");
    return seconds;
}

CursorArea ReadConfinement(std::string_view text, bool confined)
{
    if (confined) {
        const std::string_view box = SettingOf(Box::ConfineCursorMoves).name;
        const float percent = Convert(TextToSingle, box, text);
        if (percent < kLeastConfinement)
            throw UnusableText(box, text, "is too small: the box takes 10 to 300");
        if (percent > kMostConfinement)
            throw UnusableText(box, text, "is too large: the box takes 10 to 300");
    }
    return AreaValues(confined ? 1 : 0, text);
}

std::int32_t ReadDwell(std::string_view text, bool likeAPerson)
{
    const BoxSetting& box = SettingOf(Box::Dwell);
    if (!likeAPerson)
        text = box.startText;
    const std::int32_t seconds = Convert(TextToLong, box.name, text);
    if (seconds < kLeastDwell)
        throw UnusableText(box.name, text, "is too small: the box takes 1 to 3600");
    if (seconds > kMostDwell)
        throw UnusableText(box.name, text, "is too large: the box takes 1 to 3600");
    return seconds;
}

CursorArea AreaValues(std::int16_t confine, std::string_view confineText)
{
    if (confine != 1)
        return CursorArea{};
    const std::string_view box = SettingOf(Box::ConfineCursorMoves).name;
    const float percent = Convert(TextToSingle, box, confineText);
    const auto area = ScaledArea(percent);
    if (!area) {
        throw UnusableText(box, confineText,
                           percent > 0 ? "is too large for the cursor area" : "is too small for the cursor area");
    }
    return *area;
}

std::optional<std::string> WhyUnusable(const BoxSetting& box, std::string_view text, bool modeTicked)
{
    try {
        switch (box.reading) {
        case Reading::BrowsingHours:
        case Reading::BrowsingMinutes:
            ReadBrowsingSeconds(box, text);
            break;
        case Reading::Interval:
            ReadInterval(box, text, modeTicked);
            break;
        case Reading::Confinement:
            ReadConfinement(text, modeTicked);
            break;
        case Reading::Dwell:
            ReadDwell(text, modeTicked);
            break;
        }
    } catch (const Failure& failure) {
        return std::string(failure.what());
    }
    return std::nullopt;
}

} // namespace kestrova
