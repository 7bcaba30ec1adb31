#pragma once
// The scheduler on Qt's event loop: one precise timer for the earliest task. A task that falls due
// while a modal dialog of the program is open waits until the last such dialog has closed; which
// dialog is open is asked of the program, since only a program with widgets has any.
//
// Qt's own timers count on a clock that stops while the machine sleeps: one due in the sleep would
// come as late as the sleep was long. The timer is the kernel's on CLOCK_BOOTTIME instead, which
// goes on through a suspend and fires on waking for a task whose time passed meanwhile; the
// scheduler's clock must count at that clock's pace (SystemClock does). Only where the kernel
// offers no such timer does a Qt timer stand in.
#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <utility>

class QSocketNotifier;

namespace kestrova {

class QtScheduler final : public QObject, public Scheduler {
    Q_OBJECT
public:
    // The modal dialog open now, or null; the question is asked between tasks.
    using ModalDialog = std::function<QObject*()>;

    // `modalDialog` empty: a program with no dialogs, whose tasks are never held.
    explicit QtScheduler(Clock& clock, ModalDialog modalDialog = {});
    ~QtScheduler() override;

    std::int64_t now() override { return m_clock.milliseconds(); }
    TaskId at(std::int64_t due, Task task) override;
    void cancel(TaskId id) override;
    void post(Task task) override;

    std::size_t pending() const { return m_tasks.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Key = std::pair<std::int64_t, TaskId>;

    void arm();
    void startTimer(std::int64_t wait);
    void stopTimer();
    void timerFired();
    void runDue();
    bool heldByDialog();
    QObject* openDialog() const { return m_modalDialog ? m_modalDialog() : nullptr; }

    Clock& m_clock;
    ModalDialog m_modalDialog;
    int m_kernelTimer = -1; // a timerfd, or -1 where there is none and m_timer stands in
    std::unique_ptr<QSocketNotifier> m_kernelTimerNotifier;
    QTimer m_timer;
    std::map<Key, Task> m_tasks;
    TaskId m_lastId = 0;
    bool m_running = false;
    QPointer<QObject> m_dialog; // the modal dialog the tasks wait for
};

} // namespace kestrova
