#include "TrayStatus.h"

#include "platform/qt/QtText.h"

#include <algorithm>

namespace kestrova::ui {
namespace {

const QString kDot = QStringLiteral(" \u00b7 ");

QString Counted(std::int64_t n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

// h:mm:ss; a due time already passed (an event about to come, a run about to end) shows as 0.
QString ClockTime(std::int64_t seconds)
{
    seconds = std::max<std::int64_t>(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString SecondsText(std::int64_t seconds) { return QString::number(std::max<std::int64_t>(seconds, 0)) + QStringLiteral(" s"); }

QString DoneSoFar(const TrayStatus& s)
{
    const QString byLink = s.linkPages > 0 ? QStringLiteral(", %1 by a link").arg(s.linkPages) : QString();
    return Counted(s.pages, "page", "pages") + byLink + QStringLiteral(", ")
           + Counted(s.cursorMoves, "cursor move", "cursor moves");
}

} // namespace

QString TrayToolTip(const TrayStatus& s)
{
    if (!s.browser.isEmpty()) {
        TrayStatus rest = s;
        rest.browser.clear();
        return TrayToolTip(rest) + QStringLiteral("\nBrowser: ") + s.browser;
    }
    if (s.state != TrayStatus::State::Idle && !s.note.isEmpty()) {
        TrayStatus withoutNote = s;
        withoutNote.note.clear();
        return TrayToolTip(withoutNote) + QLatin1Char('\n') + s.note;
    }
    switch (s.state) {
    case TrayStatus::State::Idle:
        return QStringLiteral("Kestrova: ready");
    case TrayStatus::State::Running:
        return ClockTime(s.secondsLeft) + QStringLiteral(" left") + kDot + QStringLiteral("next page in ")
               + SecondsText(s.nextPageIn) + kDot + QStringLiteral("next cursor move in ") + SecondsText(s.nextCursorMoveIn) + kDot
               + DoneSoFar(s);
    case TrayStatus::State::Paused:
        return (s.hold.isEmpty() ? QStringLiteral("paused while you use the computer") : QStringLiteral("held: ") + s.hold)
               + QLatin1Char('\n') + ClockTime(s.secondsLeft)
               + QStringLiteral(" left") + kDot + DoneSoFar(s);
    }
    return {};
}

TrayStatus TrayFigures::at(std::int32_t now) const
{
    if (!m_running)
        return {};
    return {m_held || !m_hold.isEmpty() ? TrayStatus::State::Paused : TrayStatus::State::Running,
            std::int64_t{m_times.end} - now,
            std::int64_t{m_times.nextPage} - now,
            std::int64_t{m_times.nextCursorMove} - now,
            m_pages,
            m_cursorMoves,
            m_note,
            {},
            m_linkPages,
            m_hold};
}

void TrayFigures::told() const
{
    if (m_changed)
        m_changed();
}

void TrayFigures::runStarted(const DueTimes& times, std::string_view)
{
    m_running = true;
    m_held = false;
    m_times = times;
    m_pages = 0;
    m_linkPages = 0;
    m_cursorMoves = 0;
    m_note.clear();
    m_hold.clear();
    told();
}

void TrayFigures::pageShown(const ShownPage& page)
{
    if (page.ofThisRun) {
        ++(page.source == PageSource::Link ? m_linkPages : m_pages);
        told();
    }
}

void TrayFigures::cursorMoveBegun()
{
    ++m_cursorMoves;
    told();
}

void TrayFigures::dueTimesChanged(const DueTimes& times)
{
    m_times = times;
    told();
}

void TrayFigures::heldForPerson()
{
    m_held = true;
    told();
}

void TrayFigures::resumed()
{
    m_held = false;
    told();
}

void TrayFigures::runEnded()
{
    m_running = false;
    told();
}

void TrayFigures::holdChanged(const std::string& which)
{
    m_hold = QtText(which);
    told();
}

void TrayFigures::noteMade(std::string_view note)
{
    m_note = QtText(note);
    told();
}

} // namespace kestrova::ui
