#include "KeepAwake.h"

#include <utility>

namespace kestrova::app {

KeepAwake::~KeepAwake()
{
    m_scheduler.cancel(m_settling);
    if (m_held)
        m_inhibitor.release();
}

void KeepAwake::runStarted(const DueTimes&, std::string_view)
{
    m_running = true;
    m_holding = false;
    m_forPerson = false;
    update();
}

void KeepAwake::runEnded()
{
    m_running = false;
    update();
}

void KeepAwake::holdChanged(const std::string& which)
{
    m_holding = !which.empty();
    update();
}

void KeepAwake::heldForPerson()
{
    m_forPerson = true;
    update();
}

void KeepAwake::resumed()
{
    m_forPerson = false;
    update();
}

void KeepAwake::setOn(bool on)
{
    m_on = on;
    update();
}

void KeepAwake::update()
{
    if (wanted()) {
        if (!m_held && m_settling == 0)
            m_settling = m_scheduler.at(m_scheduler.now(), [this] { settle(); });
        return;
    }
    m_scheduler.cancel(std::exchange(m_settling, 0));
    if (std::exchange(m_held, false))
        m_inhibitor.release();
}

void KeepAwake::settle()
{
    m_settling = 0;
    if (wanted() && !std::exchange(m_held, true))
        m_inhibitor.hold();
}

} // namespace kestrova::app
