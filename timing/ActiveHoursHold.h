#pragma once
// Active hours as a hold of the run: it holds outside them, and a task of the event loop is set
// for the next boundary the wall clock gives, so that nothing asks in between.
#include "platform/HoldSource.h"
#include "platform/Scheduler.h"
#include "platform/WallClock.h"
#include "timing/ActiveHours.h"

namespace kestrova {

class ActiveHoursHold final : public HoldSource {
public:
    ActiveHoursHold(ActiveHours hours, const WallClock& wall, Scheduler& scheduler);
    ~ActiveHoursHold() override;
    ActiveHoursHold(const ActiveHoursHold&) = delete;
    ActiveHoursHold& operator=(const ActiveHoursHold&) = delete;

    bool holding() const override { return !m_answer.active; }
    // "outside active hours until Mon 08:30".
    std::string name() const override;

    // Reads the answer afresh and sets the task for its boundary anew. For whoever learns that
    // the wall clock moved other than the run's own clock did: a resume from suspend, the clock
    // or the time zone set.
    void refresh();

private:
    ActiveHours m_hours;
    const WallClock& m_wall;
    Scheduler& m_scheduler;
    ActiveAnswer m_answer;
    Scheduler::TaskId m_boundary = 0;
};

} // namespace kestrova
