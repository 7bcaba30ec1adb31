#include "QtScheduler.h"

#include "platform/StandardError.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <sys/timerfd.h>
#include <unistd.h>

namespace kestrova {

QtScheduler::QtScheduler(Clock& clock, ModalDialog modalDialog)
    : m_clock(clock), m_modalDialog(std::move(modalDialog))
{
    m_kernelTimer = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_kernelTimer >= 0) {
        m_kernelTimerNotifier = std::make_unique<QSocketNotifier>(m_kernelTimer, QSocketNotifier::Read);
        connect(m_kernelTimerNotifier.get(), &QSocketNotifier::activated, this, [this] { timerFired(); });
        return;
    }
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &QtScheduler::runDue);
}

QtScheduler::~QtScheduler()
{
    if (m_dialog)
        m_dialog->removeEventFilter(this);
    m_kernelTimerNotifier.reset();
    if (m_kernelTimer >= 0)
        ::close(m_kernelTimer);
}

Scheduler::TaskId QtScheduler::at(std::int64_t due, Task task)
{
    const TaskId id = ++m_lastId;
    m_tasks.emplace(Key{due, id}, std::move(task));
    arm();
    return id;
}

void QtScheduler::cancel(TaskId id)
{
    if (id == 0)
        return;
    const auto it = std::find_if(m_tasks.begin(), m_tasks.end(), [id](const auto& entry) { return entry.first.second == id; });
    if (it == m_tasks.end())
        return;
    m_tasks.erase(it);
    arm();
}

void QtScheduler::post(Task task)
{
    // Queued to this object's thread, whichever thread posts; the task then waits its turn as any other.
    QMetaObject::invokeMethod(
        this, [this, task = std::move(task)]() mutable { at(now(), std::move(task)); },
        Qt::QueuedConnection);
}

void QtScheduler::arm()
{
    if (m_running || m_dialog)
        return; // runDue, or the dialog's closing, arms the timer afresh
    if (m_tasks.empty()) {
        stopTimer();
        return;
    }
    startTimer(std::max<std::int64_t>(0, m_tasks.begin()->first.first - now()));
}

void QtScheduler::startTimer(std::int64_t wait)
{
    if (m_kernelTimer < 0) {
        m_timer.start(static_cast<int>(std::min<std::int64_t>(wait, std::numeric_limits<int>::max())));
        return;
    }
    itimerspec in{};
    in.it_value.tv_sec = static_cast<time_t>(wait / 1000);
    in.it_value.tv_nsec = static_cast<long>(wait % 1000) * 1'000'000;
    if (wait == 0)
        in.it_value.tv_nsec = 1; // a time of zero would disarm it
    ::timerfd_settime(m_kernelTimer, 0, &in, nullptr);
}

void QtScheduler::stopTimer()
{
    if (m_kernelTimer < 0) {
        m_timer.stop();
        return;
    }
    const itimerspec disarmed{};
    ::timerfd_settime(m_kernelTimer, 0, &disarmed, nullptr);
}

void QtScheduler::timerFired()
{
    // Read, or the descriptor stays readable and the notifier fires again and again.
    std::uint64_t expirations = 0;
    if (::read(m_kernelTimer, &expirations, sizeof expirations) < 0)
        return; // already read, or set anew since it fired
    runDue();
}

bool QtScheduler::heldByDialog()
{
    QObject* dialog = openDialog();
    if (!dialog)
        return false;
    m_dialog = dialog;
    dialog->installEventFilter(this);
    return true;
}

bool QtScheduler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog && (event->type() == QEvent::Hide || event->type() == QEvent::Destroy)) {
        watched->removeEventFilter(this);
        m_dialog = nullptr;
        // After the dialog's own handling: another modal dialog may have taken its place.
        QTimer::singleShot(0, this, [this] { arm(); });
    }
    return false;
}

// Runs the tasks due now, in order, one at a time; a task never runs inside another, even when it
// opens a dialog.
void QtScheduler::runDue()
{
    if (m_running || m_dialog)
        return;
    if (heldByDialog())
        return;
    m_running = true;
    const std::int64_t until = now();
    while (!m_tasks.empty() && m_tasks.begin()->first.first <= until && !m_dialog) {
        auto first = m_tasks.begin();
        Task task = std::move(first->second);
        m_tasks.erase(first);
        try {
            task();
        } catch (const std::exception& e) {
            // A failure must not escape into Qt's event loop; the tasks are the engine's, which
            // handles its own, so this is a fault worth a line.
            SayOnStandardError(std::string("a scheduled task failed: ") + e.what());
        }
        if (openDialog())
            heldByDialog();
    }
    m_running = false;
    arm();
}

} // namespace kestrova
