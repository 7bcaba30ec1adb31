// The scheduler on Qt's event loop, with the real clock: tasks at their time, in order, never
// inside another task, and held while a modal dialog is open.
#include "platform/SystemClock.h"
#include "platform/eventloop/QtScheduler.h"
#include "platform/qt/QtWindowServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace kestrova {
namespace {

struct QtSchedulerTest : ::testing::Test {
    // Runs the event loop until `done` or five seconds have passed.
    void runUntil(const std::function<bool()>& done)
    {
        // The condition is polled from a timer every 5 ms, so it is also checked after a task that
        // logs nothing. Both timers are locals and stop on return, so a late deadline cannot end
        // the loop of a later run. The exit code is dropped: a timeout shows only through the
        // expectations that follow the call.
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (done())
                QCoreApplication::exit(0);
        });
        check.start(5);
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        deadline.start(5000);
        QCoreApplication::exec();
    }

    // Declared before the scheduler, because members are built in declaration order and the
    // scheduler's initializer takes the clock.
    SystemClock clock;
    QtScheduler scheduler{clock, QtWindowServices::modalDialog};
    std::vector<std::string> log;
};

TEST_F(QtSchedulerTest, RunsTasksAtTheirTimeInOrderAndForgetsCancelledOnes)
{
    const std::int64_t start = scheduler.now();
    std::vector<std::int64_t> ranAt;
    // Added before "a" though due later, so the log proves order by due time; "b" and "c" share
    // start + 60 and must keep the order they were added in. Only lower bounds are checked on the
    // times, since a busy machine may run a task late.
    scheduler.at(start + 60, [&] { log.push_back("b"), ranAt.push_back(scheduler.now() - start); });
    scheduler.at(start + 30, [&] { log.push_back("a"), ranAt.push_back(scheduler.now() - start); });
    const auto dropped = scheduler.at(start + 40, [&] { log.push_back("dropped"); });
    scheduler.at(start + 60, [&] { log.push_back("c"); });
    scheduler.cancel(dropped);
    runUntil([&] { return log.size() == 3; });
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(ranAt.size(), 2u);
    EXPECT_GE(ranAt[0], 30);
    EXPECT_GE(ranAt[1], 60);
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST_F(QtSchedulerTest, APostFromAnotherThreadRunsOnTheLoopsThread)
{
    const auto loopThread = std::this_thread::get_id();
    std::thread::id ranOn;
    // The join comes before the loop runs, so the task has to wait in the scheduler after its
    // posting thread has ended. A default thread id stands for "not run yet".
    std::thread poster([&] { scheduler.post([&] { ranOn = std::this_thread::get_id(); }); });
    poster.join();
    runUntil([&] { return ranOn != std::thread::id(); });
    EXPECT_EQ(ranOn, loopThread);
}

TEST_F(QtSchedulerTest, AModalDialogHoldsTasksUntilItClosesAndThoseDueMeanwhileComeThen)
{
    const std::int64_t start = scheduler.now();
    std::int64_t dialogClosed = 0;
    std::int64_t ranAt = 0;
    scheduler.at(start + 20, [&] {
        log.push_back("opens the dialog");
        // Started before exec(), which blocks here in a nested event loop. The dialog opens at
        // about 20 ms and closes at about 320 ms, so the task due at 50 falls inside it and must
        // wait.
        QTimer::singleShot(300, [&] {
            dialogClosed = scheduler.now();
            QApplication::activeModalWidget()->close();
        });
        QMessageBox box(QMessageBox::NoIcon, "Kestrova", "held");
        box.exec();
        log.push_back("dialog closed");
    });
    scheduler.at(start + 50, [&] {
        log.push_back("due while the dialog was open");
        ranAt = scheduler.now();
    });
    // Posted before the loop starts, hence expected first in the log, ahead of the task due at 20.
    scheduler.post([&] { log.push_back("posted while the dialog was open"); });
    runUntil([&] { return log.size() == 4; });
    EXPECT_EQ(log, (std::vector<std::string>{"posted while the dialog was open", "opens the dialog", "dialog closed",
                                             "due while the dialog was open"}));
    EXPECT_GE(ranAt, dialogClosed);
}

TEST_F(QtSchedulerTest, ADialogOpenedOutsideAnyTaskHoldsThemToo)
{
    const std::int64_t start = scheduler.now();
    std::int64_t ranAt = 0, dialogClosed = 0;
    scheduler.at(start + 20, [&] { ranAt = scheduler.now(); });
    // A plain Qt timer opens this dialog, so no scheduler task is running while it is up, unlike
    // in the test above.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(200, [&] {
            dialogClosed = scheduler.now();
            QApplication::activeModalWidget()->close();
        });
        QMessageBox box(QMessageBox::NoIcon, "Kestrova", "held");
        box.exec();
    });
    runUntil([&] { return ranAt != 0; });
    EXPECT_GE(ranAt, dialogClosed);
    // Without this, a dialog that never closed would leave 0 here and the comparison above would
    // pass for any run time.
    EXPECT_GT(dialogClosed, 0);
}

} // namespace
} // namespace kestrova
