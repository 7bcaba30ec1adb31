// How far apart a run's events come: the number in an interval box is the time from one event to
// the next, and a box that would bring them less than a second apart is refused.
#include "EngineFixture.h"
#include "settings/Catalogue.h"

#include <string>

namespace kestrova {
namespace {

using Times = std::vector<std::int64_t>;
using test::Gaps;

TEST(EventSpacing, SiteChangesAndCursorMovesComeExactlyTheFixedIntervalApart)
{
    for (const int interval : {1, 2, 10}) {
        SCOPED_TRACE(interval);
        test::EngineRig rig;
        rig.controls.setText("txtTimeIntervalWeb", std::to_string(interval));
        rig.controls.setText("txtTimeIntervalCursor", std::to_string(interval));
        rig.engine.Start();
        rig.runTo(45);
        // The first events keep their places after Start; each next one comes the interval after.
        ASSERT_GE(rig.siteTimes.size(), 4u);
        ASSERT_GE(rig.pointer.moveTimes.size(), 4u);
        EXPECT_EQ(rig.siteTimes.front(), 1500);
        EXPECT_EQ(rig.pointer.moveTimes.front(), 3500);
        const std::int64_t gap = interval * 1000;
        EXPECT_EQ(Gaps(rig.siteTimes), Times(rig.siteTimes.size() - 1, gap));
        EXPECT_EQ(Gaps(rig.pointer.moveTimes), Times(rig.pointer.moveTimes.size() - 1, gap));
        EXPECT_TRUE(rig.controls.unusable.empty());
    }
}

TEST(EventSpacing, AnIntervalBelowASecondIsMarkedUnusableAndItsEventsSkipped)
{
    struct Case {
        const char* box;
        const char* other;
    };
    for (const Case c : {Case{"txtTimeIntervalWeb", "txtTimeIntervalCursor"},
                         Case{"txtTimeIntervalCursor", "txtTimeIntervalWeb"}}) {
        for (const char* text : {"0", "-1"}) {
            SCOPED_TRACE(std::string(c.box) + " = " + text);
            test::EngineRig rig;
            rig.controls.setText(c.box, text);
            rig.controls.setText(c.other, "1000");
            rig.engine.Start();
            rig.runTo(20);
            const bool sites = std::string(c.box) == "txtTimeIntervalWeb";
            EXPECT_TRUE((sites ? rig.siteTimes : rig.pointer.moveTimes).empty()) << "the box's events are skipped";
            EXPECT_EQ((sites ? rig.pointer.moveTimes : rig.siteTimes).size(), 1u) << "the other box's go on";
            const auto& unusable = rig.controls.unusable;
            EXPECT_EQ(unusable.empty() ? "" : unusable.front(),
                      std::string(c.box) + ": " + MessageName(c.box) + ": \"" + text
                          + "\" is too small: events would come less than a second apart");
            EXPECT_LE(unusable.size(), 20u) << "tried again about once a second, not all the time";
            EXPECT_FALSE(rig.idle());
        }
    }
}

} // namespace
} // namespace kestrova
