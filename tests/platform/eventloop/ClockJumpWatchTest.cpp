// The wall clock's jump watch, on its time-zone side: a zone file written or replaced in its
// folder is told, on the event loop, and the folder's other files are not. (The clock being set
// is the system's own; no test sets it.)
#include "platform/eventloop/ClockJumpWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace kestrova {
namespace {

void Write(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TZif");
}

// Runs the event loop for `milliseconds`, or until `done`.
void RunFor(int milliseconds, const std::function<bool()>& done = {})
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds && !(done && done()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(ClockJumpWatchTest, TellsWhenTheZoneFileIsWrittenOrReplacedAndNothingElse)
{
    int argc = 1;
    char name[] = "clock_jump_watch_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString zone = folder.filePath("localtime");
    Write(zone);
    int jumps = 0;
    const ClockJumpWatch watch([&] { ++jumps; }, zone.toStdString());

    Write(folder.filePath("hostname"));
    RunFor(300);
    EXPECT_EQ(jumps, 0) << "another file of the folder";

    Write(zone);
    RunFor(2000, [&] { return jumps > 0; });
    EXPECT_GE(jumps, 1) << "the zone file written";

    // As timedatectl does it: a new link renamed over the old one.
    jumps = 0;
    const QString link = folder.filePath("localtime.new");
    ASSERT_TRUE(QFile::link(folder.filePath("hostname"), link));
    ASSERT_EQ(std::rename(link.toLocal8Bit().constData(), zone.toLocal8Bit().constData()), 0);
    RunFor(2000, [&] { return jumps > 0; });
    EXPECT_GE(jumps, 1) << "the zone file replaced";
}

} // namespace
} // namespace kestrova
