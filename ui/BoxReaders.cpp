#include "BoxReaders.h"

#include "platform/Failure.h"
#include "settings/Conversions.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kestrova::ui {
namespace {

void readBrowsingHours(Controls& controls, std::string_view box)
{
    const std::int64_t hours = TextToLong(controls.text(box), box);
    if (hours * 3600 > std::numeric_limits<std::int32_t>::max() || hours * 3600 < std::numeric_limits<std::int32_t>::min())
        throw Failure(std::string(ControlLabel(box)) + ": " + std::to_string(hours) +
                      " hours are more seconds than a browsing time can hold");
}

void readConfinement(Controls& controls, std::string_view box)
{
    const float c = TextToSingle(controls.text(box), box);
    // The largest area value derived from it is 7 x c, which must stay within 16 bits.
    if (std::fabs(7.0 * static_cast<double>(c)) > std::numeric_limits<std::int16_t>::max())
        throw Failure(std::string(ControlLabel(box)) + ": " + controls.text(box) +
                      " makes the cursor area too large; use 10 to 300");
}

} // namespace

const std::vector<BoxReader>& BoxReaders()
{
    static const std::vector<BoxReader> readers{
        {"txtBrowsingHours", {}},        {"txtBrowsingMinutes", {}},
        {"txtTimeIntervalWeb", "chkRndmWebTime"}, {"txtTimeIntervalCursor", "chkRandomCursorMove"},
        {"txtConfineCursorMoves", {}},   {"txtWebTime1", "chkRndmWebTime"},
        {"txtWebTime2", "chkRndmWebTime"}, {"txtWebTime3", "chkRndmWebTime"},
        {"txtWebTime4", "chkRndmWebTime"}, {"txtCursorTime1", "chkRandomCursorMove"},
        {"txtCursorTime2", "chkRandomCursorMove"}, {"txtCursorTime3", "chkRandomCursorMove"},
        {"txtCursorTime4", "chkRandomCursorMove"},
    };
    return readers;
}

std::optional<std::string> WhyUnusable(Controls& controls, std::string_view box)
{
    std::string_view randomize;
    for (const auto& reader : BoxReaders())
        if (reader.box == box)
            randomize = reader.dependsOn;
    try {
        if (box == "txtBrowsingHours") {
            readBrowsingHours(controls, box);
        } else if (box == "txtConfineCursorMoves") {
            readConfinement(controls, box);
        } else if (!randomize.empty() && controls.check(randomize) != 0) {
            // A randomized interval is the upper bound of a draw, read in 16 bits.
            TextToInteger(controls.text(box), box);
        } else {
            TextToLong(controls.text(box), box);
        }
    } catch (const Failure& failure) {
        return std::string(failure.what());
    }
    return std::nullopt;
}

} // namespace kestrova::ui
