#pragma once
#include "run/RunObserver.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrova::test {

// Notes each notification of a run as one line: "started 61 2 4 http://first/" (end, next page,
// next cursor move as stamps less `origin`), "page http://a/", "late page http://a/" (an earlier
// run's), "link http://b/" (reached by a link), "scrolled 300", "cursor move begun", "cursor move", "due 61 12 4", "held",
// "resumed", "skipped site change: why" (cursor move, page step), "note ...", "ended", "hold on battery", "hold none". `onCursorMove` runs as
// the move is told.
class RecordingObserver final : public RunObserver {
public:
    explicit RecordingObserver(std::int32_t origin = 0) : m_origin(origin) {}

    void runStarted(const DueTimes& times, std::string_view firstAddress) override
    {
        told.push_back("started " + Times(times) + " " + std::string(firstAddress));
    }
    void pageShown(const ShownPage& page) override
    {
        const char* kind = page.source == PageSource::Link ? "link " : "page ";
        told.push_back((page.ofThisRun ? kind : std::string("late ") + kind) + std::string(page.address));
    }
    void pageScrolled(std::int32_t deltaY) override { told.push_back("scrolled " + std::to_string(deltaY)); }
    void cursorMoveBegun() override { told.push_back("cursor move begun"); }
    void cursorMoveMade() override
    {
        told.push_back("cursor move");
        if (onCursorMove)
            onCursorMove();
    }
    void dueTimesChanged(const DueTimes& times) override { told.push_back("due " + Times(times)); }
    void heldForPerson() override { told.push_back("held"); }
    void resumed() override { told.push_back("resumed"); }
    void eventSkipped(const SkippedEvent& skipped) override
    {
        const char* what = skipped.event == RunEvent::CursorMove   ? "skipped cursor move: "
                           : skipped.event == RunEvent::SiteChange ? "skipped site change: "
                                                                   : "skipped page step: ";
        told.push_back(what + std::string(skipped.why)
                       + (skipped.address.empty() ? "" : " [to " + std::string(skipped.address) + "]"));
        blamedBoxes.emplace_back(skipped.box);
    }
    void noteMade(std::string_view note) override { told.push_back("note " + std::string(note)); }
    void runEnded() override { told.push_back("ended"); }
    void holdChanged(const std::string& which) override { told.push_back("hold " + (which.empty() ? "none" : which)); }

    // The pages told, of this run or an earlier one, from the list or by a link, in order.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> lines;
        for (const auto& line : told)
            for (const char* kind : {"page ", "link ", "late "})
                if (line.rfind(kind, 0) == 0)
                    lines.push_back(line);
        return lines;
    }
    // The lines told that begin with `prefix`.
    std::vector<std::string> starting(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const auto& line : told)
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }

    std::vector<std::string> told;
    std::vector<std::string> blamedBoxes; // one a skipped event, empty when no box was to blame
    std::function<void()> onCursorMove;

private:
    std::string Times(const DueTimes& t) const
    {
        return std::to_string(t.end - m_origin) + " " + std::to_string(t.nextPage - m_origin) + " "
               + std::to_string(t.nextCursorMove - m_origin);
    }

    std::int32_t m_origin;
};

} // namespace kestrova::test
