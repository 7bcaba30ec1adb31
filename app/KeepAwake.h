#pragma once
// "Keep the screen awake during a run": the session is kept from going idle while a run is on and
// acting, and let go while it ends, stops or waits: on a hold, or for the person at the computer,
// who keeps the session awake by using it.
//
// A hold is asked for at the event loop's next turn, once the run has told all it tells at once:
// a run that starts held asks the desktop nothing. Letting go is at once.
//
// The switch applies at once too: turned off during a run that acts, the session is let go now;
// turned on, it is kept awake from the next turn. While it is off the desktop is asked nothing.
#include "platform/IdleInhibitor.h"
#include "platform/Scheduler.h"
#include "run/RunObserver.h"

#include <string>

namespace kestrova::app {

class KeepAwake final : public RunObserver {
public:
    KeepAwake(IdleInhibitor& inhibitor, Scheduler& scheduler, bool on)
        : m_inhibitor(inhibitor), m_scheduler(scheduler), m_on(on)
    {
    }
    // A run that is on when this goes lets go of the session too.
    ~KeepAwake() override;
    KeepAwake(const KeepAwake&) = delete;
    KeepAwake& operator=(const KeepAwake&) = delete;

    void runStarted(const DueTimes&, std::string_view) override;
    void runEnded() override;
    void holdChanged(const std::string& which) override;
    void heldForPerson() override;
    void resumed() override;

    // "Keep the screen awake during a run" turned on or off.
    void setOn(bool on);

private:
    IdleInhibitor& m_inhibitor;
    Scheduler& m_scheduler;
    Scheduler::TaskId m_settling = 0;
    bool m_on;
    bool m_running = false;
    bool m_holding = false;
    bool m_forPerson = false;
    bool m_held = false;

    bool wanted() const { return m_on && m_running && !m_holding && !m_forPerson; }
    void update();
    void settle();
};

} // namespace kestrova::app
