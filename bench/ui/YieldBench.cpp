// Measures the paced yield on the real X display (DISPLAY):
//   path  - the pace of sagging cursor paths, in pixel columns a second (goal: 505 +/- 10%)
//   stop  - how long after an XTest click a button's handler runs during a pause (goal: 20 ms)
//   idle  - the CPU share of pauses with nothing to do (goal: at most 1% of one core)
#include "cursor/CursorMotion.h"
#include "platform/SystemClock.h"
#include "platform/SystemDice.h"
#include "platform/qt/QtWindowServices.h"
#include "platform/x11/X11Pointer.h"
#include "timing/EventTiming.h"

#include <QApplication>
#include <QPushButton>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Times every move of the real pointer.
class TimedPointer final : public kestrova::Pointer {
public:
    void ensureAvailable() override { m_real.ensureAvailable(); }
    std::optional<kestrova::ScreenPoint> position() override { return m_real.position(); }
    void moveTo(kestrova::ScreenPoint p) override
    {
        m_real.moveTo(p);
        moves.push_back({Clock::now(), p});
    }
    void leftButtonDown() override {}
    void leftButtonUp() override {}

    struct Move {
        Clock::time_point at;
        kestrova::ScreenPoint p;
    };
    std::vector<Move> moves;

private:
    kestrova::X11Pointer m_real;
};

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int PathPace(kestrova::EventTiming& timing)
{
    TimedPointer pointer;
    pointer.ensureAvailable();
    kestrova::CursorMotion motion(timing, pointer);
    double columns = 0;
    double time = 0;
    for (int i = 0; i < 6; ++i) {
        pointer.moveTo({i % 2 ? 700 : 100, 300});
        pointer.moves.clear();
        motion.MoveCursor(0, "", 0, 1);
        if (pointer.moves.size() < 20)
            continue;
        const double n = static_cast<double>(pointer.moves.size() - 1);
        const double t = Seconds(pointer.moves.back().at - pointer.moves.front().at);
        std::printf("path %d: %zu steps in %.3f s = %.0f columns/s\n", i, pointer.moves.size(), t, n / t);
        columns += n;
        time += t;
    }
    std::printf("path pace: %.0f columns/s (goal 505 +/- 10%%)\n", columns / time);
    return 0;
}

int IdleShare(kestrova::EventTiming& timing)
{
    const auto wallStart = Clock::now();
    const double cpuStart = CpuSeconds();
    int pauses = 0;
    while (Clock::now() - wallStart < std::chrono::seconds(20)) {
        timing.PauseLoop(300);
        ++pauses;
    }
    const double wall = Seconds(Clock::now() - wallStart);
    std::printf("idle: %d pauses of 300 in %.2f s (%.3f s each), CPU %.2f%% of one core (goal <= 1%%)\n", pauses, wall,
                wall / pauses, 100.0 * (CpuSeconds() - cpuStart) / wall);
    return 0;
}

int StopLatency(kestrova::EventTiming& timing)
{
    QPushButton stop(QStringLiteral("Stop"));
    stop.setGeometry(400, 400, 145, 49);
    stop.show();
    for (int i = 0; i < 200; ++i)
        timing.Yield();
    const QPoint centre = stop.mapToGlobal(stop.rect().center());

    Clock::time_point handled{};
    QObject::connect(&stop, &QPushButton::clicked, [&] { handled = Clock::now(); });
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    std::vector<double> latencies;
    for (int i = 0; i < 25; ++i) {
        handled = {};
        Clock::time_point released{};
        std::thread person([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(37 + 13 * i % 50));
            XTestFakeMotionEvent(display.get(), -1, centre.x(), centre.y(), CurrentTime);
            XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
            XFlush(display.get());
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
            XFlush(display.get());
            released = Clock::now();
        });
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (handled == Clock::time_point{} && Clock::now() < deadline)
            timing.PauseLoop(300);
        person.join();
        if (handled == Clock::time_point{}) {
            std::printf("click %d was not handled within 2 s\n", i);
            return 1;
        }
        latencies.push_back(std::max(0.0, Seconds(handled - released) * 1000));
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("stop latency over %zu clicks: median %.2f ms, max %.2f ms (goal <= 20 ms)\n", latencies.size(),
                latencies[latencies.size() / 2], latencies.back());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "all";
    kestrova::SystemClock clock;
    kestrova::SystemDice dice;
    kestrova::QtWindowServices windows;
    kestrova::EventTiming timing(clock, dice, windows);
    int status = 0;
    if (mode == "path" || mode == "all")
        status |= PathPace(timing);
    if (mode == "stop" || mode == "all")
        status |= StopLatency(timing);
    if (mode == "idle" || mode == "all")
        status |= IdleShare(timing);
    return status;
}
