// Every blind click of a run, by the screen's pointer or the page's, lands only after the browser
// has let go of the page's full screen and pointer lock.
#include "EngineFixture.h"
#include "fakes/RecordingPointer.h"
#include "platform/browser/PagePointer.h"
#include "platform/browser/PageReleasingPointer.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrova::test {
namespace {

// A run of jumps with a click, then of paths with their clicks, with a change and a move every
// second.
void ClickFor(FakeControls& controls, FakeScheduler& scheduler, Engine& engine)
{
    controls.setText("txtTimeIntervalWeb", "1");
    controls.setText("txtTimeIntervalCursor", "1");
    controls.setCheck(std::string(control::kMouseClick), 1);
    engine.Start();
    scheduler.runUntil(EngineRig::At(8));
    controls.setCheck(std::string(control::kAdvMouseClicks), 1);
    scheduler.runUntil(EngineRig::At(16));
}

// How many of `calls` are `click`, and whether each comes right after `undo`.
int ClicksEachAfter(const std::vector<std::string>& calls, const std::string& click, const std::string& undo)
{
    int clicks = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].rfind(click, 0) != 0)
            continue;
        ++clicks;
        EXPECT_TRUE(i > 0 && calls[i - 1] == undo) << calls[i] << " at " << i << " does not follow " << undo;
    }
    return clicks;
}

struct ScreenRig : EngineRig {
    RecordingPointer* screen = nullptr;
    std::vector<std::string> said;
    std::unique_ptr<PageReleasingPointer> releasing = [this] {
        auto recording = std::make_unique<RecordingPointer>();
        screen = recording.get();
        return std::make_unique<PageReleasingPointer>(std::move(recording), queued,
                                                      [this](const std::string& line) { said.push_back(line); });
    }();
    Engine screenEngine{Platform{scheduler, dice, *releasing, queued, windows, controls, activity}};
};

TEST(PageCapture, TheScreensClickComesOnlyOnceTheBrowserHasLetThePageGo)
{
    ScreenRig rig;
    // One time line for both: what the browser was asked, and what the pointer did.
    rig.browser.onCall = [&rig](const std::string& call) { rig.screen->calls.push_back("browser " + call); };
    ClickFor(rig.controls, rig.scheduler, rig.screenEngine);
    EXPECT_GT(ClicksEachAfter(rig.screen->calls, "down", "browser undo capture"), 10);
    EXPECT_TRUE(rig.said.empty());
}

TEST(PageCapture, ThePagesClickComesOnlyOnceTheBrowserHasLetThePageGo)
{
    EngineRig rig;
    PagePointer page{rig.queued};
    Engine engine{Platform{rig.scheduler, rig.dice, page, rig.queued, rig.windows, rig.controls, rig.activity}};
    ClickFor(rig.controls, rig.scheduler, engine);
    EXPECT_GT(ClicksEachAfter(rig.browser.calls, "press", "undo capture"), 10);
}

} // namespace
} // namespace kestrova::test
