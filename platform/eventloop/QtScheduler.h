#pragma once
// The scheduler on Qt's event loop: one precise timer for the earliest task. A task that falls due
// while a modal dialog of the program is open waits until the last such dialog has closed; which
// dialog is open is asked of the program, since only a program with widgets has any.
#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>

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
    void runDue();
    bool heldByDialog();
    QObject* openDialog() const { return m_modalDialog ? m_modalDialog() : nullptr; }

    Clock& m_clock;
    ModalDialog m_modalDialog;
    QTimer m_timer;
    std::map<Key, Task> m_tasks;
    TaskId m_lastId = 0;
    bool m_running = false;
    QPointer<QObject> m_dialog; // the modal dialog the tasks wait for
};

} // namespace kestrova
