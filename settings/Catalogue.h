#pragma once
// Every box a run reads, written down once: its control name, the label the user sees beside it,
// the text it starts with, the check box that changes how it is read, and the rules it is read by.
// The engine reads the boxes through these functions and the windows mark a box by asking them,
// so a text that the window accepts is a text that a run can use.
#include "CursorArea.h"
#include "platform/Failure.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrova {

// The other controls a run reads or writes, by their names in the windows.
namespace control {
inline constexpr std::string_view kCurrentWebSite = "txtCurrentWebSite";
inline constexpr std::string_view kStart = "cmdStart";
inline constexpr std::string_view kStop = "cmdStop";
inline constexpr std::string_view kRndmWebTime = "chkRndmWebTime";
inline constexpr std::string_view kAdvancedTimingWeb = "chkAdvancedTimingWeb";
inline constexpr std::string_view kRandomCursorMove = "chkRandomCursorMove";
inline constexpr std::string_view kAdvancedTimingCursor = "chkAdvancedTimingCursor";
inline constexpr std::string_view kConfineCursorMoves = "ChkConfineCursorMoves";
inline constexpr std::string_view kMouseClick = "chkMouseClick";
inline constexpr std::string_view kAdvMouseClicks = "chkAdvMouseClicks";
// "Browse like a person": each page shown is read, scrolled, and left by a link of its site.
inline constexpr std::string_view kLikeAPerson = "chkLikeAPerson";
} // namespace control

enum class Box {
    BrowsingHours,
    BrowsingMinutes,
    TimeIntervalWeb,
    WebTime1,
    WebTime2,
    WebTime3,
    WebTime4,
    TimeIntervalCursor,
    CursorTime1,
    CursorTime2,
    CursorTime3,
    CursorTime4,
    ConfineCursorMoves,
    Dwell,
};
inline constexpr std::size_t kBoxCount = 14;

enum class Reading {
    BrowsingHours,   // whole hours (TextToLong) whose seconds fit signed 32 bits
    BrowsingMinutes, // whole minutes (TextToLong) whose seconds fit signed 32 bits
    Interval,        // whole seconds (TextToLong); while the mode box is ticked, the 16-bit bound of a draw
    Confinement,     // only while the mode box is ticked: a percentage that scales the cursor area within 16 bits
    Dwell,           // only while the mode box is ticked: whole seconds, kLeastDwell to kMostDwell
};

struct BoxSetting {
    Box box;
    std::string_view name;
    std::string_view label;      // as the user sees it beside the box
    std::string_view labelledBy; // the control that shows the label
    std::string_view startText;
    std::string_view mode; // the check box whose state changes how the text is read; empty when none
    Reading reading;
};

inline constexpr std::array<BoxSetting, kBoxCount> kBoxSettings{{
    {Box::BrowsingHours, "txtBrowsingHours", "Hours", "lblBrowsingHours", "0", {}, Reading::BrowsingHours},
    {Box::BrowsingMinutes, "txtBrowsingMinutes", "Minutes", "lblBrowsingMinutes", "10", {}, Reading::BrowsingMinutes},
    {Box::TimeIntervalWeb, "txtTimeIntervalWeb", "Time Interval between Website Change (Seconds)",
     "lblTimeIntervalWeb", "10", control::kRndmWebTime, Reading::Interval},
    {Box::WebTime1, "txtWebTime1", "Time Interval between Website Change 1  (Secs)", "lblWebTime1", "30",
     control::kRndmWebTime, Reading::Interval},
    {Box::WebTime2, "txtWebTime2", "Time Interval between Website Change 2  (Secs)", "lblWebTime2", "120",
     control::kRndmWebTime, Reading::Interval},
    {Box::WebTime3, "txtWebTime3", "Time Interval between Website Change 3  (Secs)", "lblWebTime3", "45",
     control::kRndmWebTime, Reading::Interval},
    {Box::WebTime4, "txtWebTime4", "Time Interval between Website Change 4  (Secs)", "lblWebTime4", "200",
     control::kRndmWebTime, Reading::Interval},
    {Box::TimeIntervalCursor, "txtTimeIntervalCursor", "Time Interval between Cursor Moves (Seconds)",
     "lblTimeIntervalCursor", "10", control::kRandomCursorMove, Reading::Interval},
    {Box::CursorTime1, "txtCursorTime1", "Time Interval between Cursor Moves 1  (Secs)", "lblCursorTime1", "1",
     control::kRandomCursorMove, Reading::Interval},
    {Box::CursorTime2, "txtCursorTime2", "Time Interval between Cursor Moves 2  (Secs)", "lblCursorTime2", "1",
     control::kRandomCursorMove, Reading::Interval},
    {Box::CursorTime3, "txtCursorTime3", "Time Interval between Cursor Moves 3  (Secs)", "lblCursorTime3", "1",
     control::kRandomCursorMove, Reading::Interval},
    {Box::CursorTime4, "txtCursorTime4", "Time Interval between Cursor Moves 4  (Secs)", "lblCursorTime4", "1",
     control::kRandomCursorMove, Reading::Interval},
    // The box has no label of its own: it stands beside the check box that turns it on.
    {Box::ConfineCursorMoves, "txtConfineCursorMoves", "Confine Random Cursor Motion (10 - 300)",
     control::kConfineCursorMoves, "100", control::kConfineCursorMoves, Reading::Confinement},
    {Box::Dwell, "txtDwell", "Seconds on a Page", "lblDwell", "20", control::kLikeAPerson, Reading::Dwell},
}};

namespace detail {
constexpr bool InOrder()
{
    for (std::size_t i = 0; i < kBoxSettings.size(); ++i)
        if (static_cast<std::size_t>(kBoxSettings[i].box) != i)
            return false;
    return true;
}
} // namespace detail
static_assert(detail::InOrder(), "SettingOf indexes the table by Box");

inline constexpr std::span<const BoxSetting, kBoxCount> BoxSettings() { return kBoxSettings; }
constexpr const BoxSetting& SettingOf(Box box) { return kBoxSettings[static_cast<std::size_t>(box)]; }
// Nothing when no box of that name is read by a run.
const BoxSetting* FindSetting(std::string_view name);
// Alternative n (1 to 4) of an interval: the box read in place of `fixed` while its advanced
// timing is ticked.
const BoxSetting& AlternativeOf(Box fixed, int n);

// The name a message gives a box: its label without the unit ("Time Interval between Website
// Change" for txtTimeIntervalWeb); the control name itself when it is no box of the catalogue.
std::string MessageName(std::string_view control);
// The failure of a box's text: "<the box's name in messages>: \"<text>\" <why>", naming the box.
Failure UnusableText(std::string_view control, std::string_view text, std::string_view why);

// The least interval a box may hold, fixed or as the bound of a draw, in seconds: the number in the
// box is the time from one event to the next, and less than a second would have them fall due
// all the time.
inline constexpr std::int32_t kLeastInterval = 1;
// The confinement box takes the percentages its label names.
inline constexpr float kLeastConfinement = 10;
inline constexpr float kMostConfinement = 300;
// The median time on a page while browsing like a person, in whole seconds.
inline constexpr std::int32_t kLeastDwell = 1;
inline constexpr std::int32_t kMostDwell = 3600;

// The readers a run uses. Each throws Failure naming the box and saying why its text cannot be
// used.
std::int32_t ReadBrowsingSeconds(const BoxSetting& box, std::string_view text); // hours or minutes, in seconds
// The seconds to wait, or while `randomized` the bound of the draw (a signed 16-bit value); at
// least kLeastInterval either way, once rounded to whole seconds.
std::int32_t ReadInterval(const BoxSetting& box, std::string_view text, bool randomized);
// The cursor area; the default one, without reading the text, while `confined` is false. A
// confined percentage is kLeastConfinement to kMostConfinement.
CursorArea ReadConfinement(std::string_view text, bool confined);
// The same, for the cursor move's own argument: only confine == 1 reads the text. Throws Failure
// naming the confinement box when the text is not a number or scales any area value, or twice the
// half width or height, beyond 16 bits.
CursorArea AreaValues(std::int16_t confine, std::string_view confineText);

// The median seconds on a page, read only while `likeAPerson` is set (the start value otherwise).
std::int32_t ReadDwell(std::string_view text, bool likeAPerson);

// Empty when a run can use the text with the mode box in that state; otherwise why it cannot.
std::optional<std::string> WhyUnusable(const BoxSetting& box, std::string_view text, bool modeTicked);

} // namespace kestrova
