#include "CursorMotion.h"

#include "CursorTarget.h"
#include "platform/Failure.h"
#include "settings/Catalogue.h"
#include "settings/Checked16.h"

#include <cctype>
#include <string>

namespace kestrova {

namespace {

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

CursorMotion::~CursorMotion() { Cancel(); }

bool CursorMotion::MoveCursor(std::int16_t confine, std::string_view confineText, std::int16_t endClicks,
                              std::int16_t clicksDuringMove, std::function<void()> done,
                              std::function<bool()> handOnPointer)
{
    if (m_path)
        throw Failure("A cursor move is already under way");
    // Everything that can fail is settled before the pointer first moves.
    // The box's own rules, as the window marks it and the command line checks it.
    const CursorArea area = ReadConfinement(confineText, confine == 1);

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
        if (endClicks == 1 && !(handOnPointer && handOnPointer()))
            MouseClick(target.x, target.y);
        return false;
    }

    // A target in the start's column has no slope to follow: a one-step path straight onto it,
    // clicked like any first step.
    const bool straightDown = target.x == start.x;
    std::optional<SaggingPath> line;
    std::int16_t steps = 1;
    if (!straightDown) {
        line.emplace(start, target);
        const auto checked = line->checkedStepCount();
        if (!checked) {
            FailMove("the cursor path from " + PointText(start) + " to " + PointText(target)
                         + " leaves the 16-bit coordinate range",
                     confine, confineText);
        }
        steps = *checked;
    }

    const std::chrono::milliseconds now{m_timing.scheduler().now()};
    m_path.emplace(Path{line, area, steps, 0, 0, now, std::move(done), std::move(handOnPointer)});
    if (straightDown) {
        try {
            m_pointer.moveTo({target.x, target.y});
            MouseClick(target.x, target.y);
        } catch (...) {
            m_path.reset();
            throw;
        }
    } else if (!takeStep()) {
        m_path.reset();
        throw Failure("The mouse pointer could not be moved along the path");
    }
    m_path->next = 1;
    scheduleNext();
    return true;
}

// Each step is due at its place on the path's plan, counted from step 0, so that the work of a
// step and a timer's lateness are made up by the next step instead of added to it. The scheduler
// counts whole milliseconds: a step is set for the millisecond it falls in.
void CursorMotion::scheduleNext()
{
    Path& path = *m_path;
    const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(dueOf(path, path.next)).count();
    path.task = m_timing.scheduler().at(due, [this] { step(); });
}

void CursorMotion::step()
{
    Path& path = *m_path;
    path.task = 0;
    // Held up: the plan starts again from this step, which is due now.
    const std::chrono::microseconds now = std::chrono::milliseconds(m_timing.scheduler().now());
    if (now - dueOf(path, path.next) > kCatchUp)
        path.origin = now - path.next * kStepTime;
    // No final placement on the target and no closing click: the pointer stays on the last step,
    // or where the person's hand took it.
    if (path.next >= path.steps || (path.handOnPointer && path.handOnPointer()) || !takeStep()) {
        auto done = std::move(path.done);
        m_path.reset();
        if (done)
            done();
        return;
    }
    path.next = static_cast<std::int16_t>(path.next + 1);
    scheduleNext();
}

// False when the pointer failed under the step: the path ends there.
bool CursorMotion::takeStep() noexcept
try {
    Path& path = *m_path;
    const std::int16_t i = path.next;
    const CursorArea& area = path.area;
    CursorPoint p = *path.line->pointAt(i);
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
    if (i >= path.nextClick) {
        MouseClick(p.x, p.y);
        path.nextClick = static_cast<std::int16_t>(i + SaggingPath::kClickStep);
    }
    return true;
} catch (const std::exception&) {
    return false;
}

void CursorMotion::Cancel()
{
    if (!m_path)
        return;
    m_timing.scheduler().cancel(m_path->task);
    m_path.reset();
}

void CursorMotion::MouseClick(std::int32_t /*x*/, std::int32_t /*y*/)
{
    // The press and the release land where the pointer already is; the point is the caller's record.
    m_pointer.leftButtonDown();
    m_pointer.leftButtonUp();
}

} // namespace kestrova
