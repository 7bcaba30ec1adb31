#pragma once
// The scheduler on Qt's event loop: one precise timer for the earliest task. A task that falls due
// while a modal dialog of the program is open waits until the last such dialog has closed.
#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>
#include <utility>

namespace kestrova {

class QtScheduler final : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit QtScheduler(Clock& clock);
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

    Clock& m_clock;
    QTimer m_timer;
    std::map<Key, Task> m_tasks;
    TaskId m_lastId = 0;
    bool m_running = false;
    QPointer<QWidget> m_dialog; // the modal dialog the tasks wait for
};

} // namespace kestrova
