#pragma once
// The controls that a run reads and writes, by their names in the windows.
#include <string_view>

namespace kestrova::control {

inline constexpr std::string_view BrowsingHours = "txtBrowsingHours";
inline constexpr std::string_view BrowsingMinutes = "txtBrowsingMinutes";
inline constexpr std::string_view UrlFileName = "UrlFileName";
inline constexpr std::string_view CurrentWebSite = "txtCurrentWebSite";
inline constexpr std::string_view Start = "cmdStart";
inline constexpr std::string_view Stop = "cmdStop";

inline constexpr std::string_view TimeIntervalCursor = "txtTimeIntervalCursor";
inline constexpr std::string_view CursorTimePrefix = "txtCursorTime"; // 1 to 4
inline constexpr std::string_view RandomCursorMove = "chkRandomCursorMove";
inline constexpr std::string_view AdvancedTimingCursor = "chkAdvancedTimingCursor";
inline constexpr std::string_view ConfineCursorMoves = "ChkConfineCursorMoves";
inline constexpr std::string_view ConfineCursorMovesText = "txtConfineCursorMoves";
inline constexpr std::string_view MouseClick = "chkMouseClick";
inline constexpr std::string_view AdvMouseClicks = "chkAdvMouseClicks";

inline constexpr std::string_view TimeIntervalWeb = "txtTimeIntervalWeb";
inline constexpr std::string_view WebTimePrefix = "txtWebTime"; // 1 to 4
inline constexpr std::string_view RndmWebTime = "chkRndmWebTime";
inline constexpr std::string_view AdvancedTimingWeb = "chkAdvancedTimingWeb";

} // namespace kestrova::control
