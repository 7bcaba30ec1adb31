#include "ActiveHoursHold.h"

#include <algorithm>

namespace kestrova {

ActiveHoursHold::ActiveHoursHold(ActiveHours hours, const WallClock& wall, Scheduler& scheduler)
    : m_hours(std::move(hours)), m_wall(wall), m_scheduler(scheduler)
{
    refresh();
}

ActiveHoursHold::~ActiveHoursHold() { m_scheduler.cancel(m_boundary); }

std::string ActiveHoursHold::name() const { return OutsideActiveHoursText(m_wall, m_answer.until); }

void ActiveHoursHold::refresh()
{
    const bool wasHolding = holding();
    const auto before = m_answer.until;
    m_answer = m_hours.answer(m_wall);
    m_scheduler.cancel(m_boundary);
    m_boundary = 0;
    if (m_answer.until != WallClock::Instant::max()) {
        using namespace std::chrono;
        // The boundary is on the wall clock and the task on the run's: the wall's distance to it
        // is the delay. The task lands on the boundary, not a hair before it, so it is rounded up.
        const auto delay = std::max<std::int64_t>(0, ceil<milliseconds>(m_answer.until - m_wall.now()).count());
        m_boundary = m_scheduler.at(m_scheduler.now() + delay, [this] {
            m_boundary = 0;
            refresh();
        });
    }
    if (holding() != wasHolding || m_answer.until != before)
        tellChanged();
}

} // namespace kestrova
