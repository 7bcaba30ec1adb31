#include "CursorMotion.h"

#include "CursorTarget.h"
#include "SaggingPath.h"
#include "platform/Failure.h"
#include "settings/Catalogue.h"
#include "settings/Checked16.h"
#include "settings/Conversions.h"
#include "settings/CursorArea.h"

#include <cctype>
#include <string>

namespace kestrova {

namespace {

constexpr std::int16_t kStepPause = 2;

// Appended in place: GCC 12 at -O3 takes `"(" + std::to_string(...)` for an overlapping copy
// and warns (-Wrestrict) about a copy that cannot happen.
std::string PointText(CursorPoint p)
{
    std::string text = "(";
    text += std::to_string(p.x);
    text += ", ";
    text += std::to_string(p.y);
    text += ')';
    return text;
}

// A confined area is the user's choice, so its failures name the box that holds it.
[[noreturn]] void FailMove(const std::string& why, std::int16_t confine, std::string_view confineText)
{
    if (confine == 1)
        throw UnusableText(SettingOf(Box::ConfineCursorMoves).name, confineText, "cannot be used: " + why);
    std::string message = why;
    message.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(message.front())));
    throw Failure(message);
}

} // namespace

CursorMotion::CursorMotion(EventTiming& timing, Pointer& pointer) : m_timing(timing), m_pointer(pointer) {}

void CursorMotion::MoveCursor(std::int16_t confine, std::string_view confineText, std::int16_t endClicks,
                              std::int16_t clicksDuringMove)
{
    // Everything that can fail is settled before the pointer first moves.
    const CursorArea area = AreaValues(confine, confineText);

    const ScreenPoint read = m_pointer.position().value_or(ScreenPoint{});
    const auto x0 = Fit16(static_cast<std::int64_t>(read.x));
    const auto y0 = Fit16(static_cast<std::int64_t>(read.y));
    if (!x0 || !y0) {
        throw Failure("The mouse pointer stands at (" + std::to_string(read.x) + ", " + std::to_string(read.y)
                      + "), beyond the 16-bit coordinate range");
    }
    const CursorPoint start{*x0, *y0};

    CursorPoint target;
    try {
        target = DrawTarget(m_timing, area);
    } catch (const Failure& failure) {
        FailMove(failure.what(), confine, confineText);
    }

    if (clicksDuringMove != 1) {
        m_pointer.moveTo({target.x, target.y});
        if (endClicks == 1)
            MouseClick(target.x, target.y);
        m_timing.Yield();
        return;
    }

    if (target.x == start.x) {
        // No slope to follow: a one-step path straight onto the target, clicked like any first step.
        m_pointer.moveTo({target.x, target.y});
        MouseClick(target.x, target.y);
        m_timing.PauseLoop(kStepPause);
        m_timing.Yield();
        return;
    }

    const SaggingPath path(start, target);
    const auto steps = path.checkedStepCount();
    if (!steps) {
        FailMove("the cursor path from " + PointText(start) + " to " + PointText(target)
                     + " leaves the 16-bit coordinate range",
                 confine, confineText);
    }

    std::int16_t nextClick = 0;
    for (std::int16_t i = 0; i < *steps; ++i) {
        CursorPoint p = *path.pointAt(i);
        // A corrected point is a one-off hop; the next step is back on the line.
        if (p.x < area.MinX)
            p.x = Add16(area.HalfWidth, m_timing.RandomInt(area.HalfWidth));
        if (p.x > area.MaxX)
            p.x = Add16(area.HalfWidth, -m_timing.RandomInt(area.HalfWidth));
        if (p.y < area.MinY) {
            p.x = Add16(area.HalfWidth, m_timing.RandomInt(area.HalfWidth));
            p.y = Add16(area.HalfHeight, m_timing.RandomInt(area.HalfHeight));
        }
        if (p.y > area.MaxY) {
            p.x = Add16(area.HalfWidth, m_timing.RandomInt(area.HalfWidth));
            p.y = Add16(area.HalfHeight, -m_timing.RandomInt(area.HalfHeight));
        }
        m_pointer.moveTo({p.x, p.y});
        if (i >= nextClick) {
            MouseClick(p.x, p.y);
            nextClick = static_cast<std::int16_t>(i + SaggingPath::kClickStep);
        }
        m_timing.PauseLoop(kStepPause);
    }
    // No final placement on the target and no closing click: the pointer stays on the last step.
    m_timing.Yield();
}

void CursorMotion::MouseClick(std::int32_t /*x*/, std::int32_t /*y*/)
{
    // The press and the release land where the pointer already is; the point is the caller's record.
    m_pointer.leftButtonDown();
    m_timing.Yield();
    m_pointer.leftButtonUp();
    m_timing.Yield();
}

} // namespace kestrova
