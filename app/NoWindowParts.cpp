#include "NoWindowParts.h"

#include "platform/StandardError.h"
#include "settings/Catalogue.h"
#include "settings/TypingRules.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTime>

namespace kestrova::app {

StatusLines::StatusLines(std::FILE* out, TimeOfDay timeOfDay) : m_out(out), m_timeOfDay(std::move(timeOfDay))
{
    if (!m_timeOfDay)
        m_timeOfDay = [] { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString(); };
}

void StatusLines::write(std::string_view what)
{
    // One event, one line, which what a list line or a page carries must not steer.
    const std::string line = m_timeOfDay() + ' ' + TerminalLine(what) + '\n';
    std::fputs(line.c_str(), m_out);
    std::fflush(m_out);
}

CommandLineControls::CommandLineControls(StatusLines& status) : m_status(status)
{
    for (const BoxSetting& box : BoxSettings())
        m_texts.emplace(box.name, box.startText);
}

std::string CommandLineControls::text(std::string_view name)
{
    const auto found = m_texts.find(name);
    return found == m_texts.end() ? std::string() : found->second;
}

void CommandLineControls::setText(std::string_view name, std::string_view text)
{
    auto& held = m_texts[std::string(name)];
    if (held == text)
        return;
    held = text;
    if (name == SettingOf(Box::BrowsingHours).name)
        ApplyHoursRule(*this);
    else if (name == SettingOf(Box::BrowsingMinutes).name)
        ApplyMinutesRule(*this);
}

int CommandLineControls::check(std::string_view name)
{
    const auto found = m_checks.find(name);
    return found == m_checks.end() ? 0 : found->second;
}

void CommandLineControls::reportUnusable(std::string_view, std::string_view why)
{
    m_status.write("skipped: " + std::string(why));
}

void StandardErrorServices::endProgram() { QCoreApplication::exit(status()); }

std::string MessageLine(std::string_view text, std::string_view title)
{
    std::string line;
    const auto add = [&line](std::string_view piece) {
        if (piece.empty())
            return;
        // A sentence that ends is followed by the next; a title or a label by what it names.
        if (!line.empty())
            line += line.ends_with('.') || line.ends_with('!') || line.ends_with('?') ? " " : ": ";
        line += piece;
    };
    if (title != kProgramTitle)
        add(title);
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        const std::string_view paragraph = rest.substr(0, end);
        if (paragraph != title && paragraph != kRestartAdvice)
            add(paragraph);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    return line;
}

void StandardErrorServices::messageBox(std::string_view text, std::string_view title)
{
    m_failed = true;
    SayOnStandardError(MessageLine(text, title));
}

void ProgramEndsWithRun::runEnded()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { QCoreApplication::exit(m_services.status()); }, Qt::QueuedConnection);
}

void WatchedPointer::moveTo(ScreenPoint p)
{
    m_inner.moveTo(p);
    m_at = p;
    ++m_steps;
}

void WatchedPointer::leftButtonUp()
{
    m_inner.leftButtonUp();
    ++m_clicks;
}

void StatusLineObserver::cursorMoveMade()
{
    m_pointer.whenCarriedOut([this, alive = std::weak_ptr<bool>(m_alive), line = m_pointer.moveDone()](bool carried) {
        if (!alive.lock())
            return;
        m_status.write(carried ? line : "A cursor move was skipped: the browser did not carry it out (" + line + ")");
    });
}

std::string WatchedPointer::moveDone()
{
    std::string line = m_steps > 1 ? "cursor path to " : "cursor jump to ";
    line += std::to_string(m_at.x) + "," + std::to_string(m_at.y);
    if (m_steps > 1)
        line += ", " + std::to_string(m_steps) + " steps, " + std::to_string(m_clicks)
                + (m_clicks == 1 ? " click" : " clicks");
    else if (m_clicks > 0)
        line += " click";
    m_steps = 0;
    m_clicks = 0;
    return line;
}

} // namespace kestrova::app
