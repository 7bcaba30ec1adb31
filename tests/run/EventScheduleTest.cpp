#include "EngineFixture.h"

#include <string>

namespace kestrova {
namespace {

using NextDueTimes = test::EngineFixture;

struct ScheduleCase {
    std::int16_t randomize;
    std::int16_t advanced;
    std::vector<std::pair<int, int>> draws; // (k, n): RandomInt(n) gives k
    std::int64_t seconds; // from now to the event
};

TEST_F(NextDueTimes, FollowTheIntervalTableInAllFourModes)
{
    const ScheduleCase cases[] = {
        {0, 0, {}, 10},               // the fixed box as it is
        {0, 1, {{3, 4}}, 13},         // advanced box 3 as it is
        {1, 0, {{7, 10}}, 7},         // 1 to the fixed box's value
        {1, 1, {{2, 4}, {5, 12}}, 5}, // box 2, then 1 to its value
        {-1, 5, {{4, 4}, {14, 14}}, 14}, // any value other than 0 counts as set
    };
    for (const char* prefix : {"txtCursorTime", "txtWebTime"})
        for (int k = 1; k <= 4; ++k)
            controls.setText(prefix + std::to_string(k), std::to_string(10 + k));
    // An event comes once the stamp of now has passed its due stamp, so that stamp is one short
    // of the seconds to wait.
    for (const auto& c : cases) {
        for (const auto& [k, n] : c.draws)
            dice.pushFor(k, n);
        engine.ScheduleCursorMove(c.randomize, c.advanced);
        EXPECT_EQ(engine.NextCursorTime(), kStartStamp + c.seconds - 1) << c.randomize << "," << c.advanced;
        for (const auto& [k, n] : c.draws)
            dice.pushFor(k, n);
        engine.ScheduleSiteChange(c.randomize, c.advanced);
        EXPECT_EQ(engine.NextWebTime(), kStartStamp + c.seconds - 1) << c.randomize << "," << c.advanced;
        EXPECT_TRUE(dice.scriptEmpty());
    }
}

TEST_F(NextDueTimes, HonourTheSixteenAndThirtyTwoBitLimits)
{
    controls.setText("txtTimeIntervalWeb", "40000");
    engine.ScheduleSiteChange(0, 0);
    EXPECT_EQ(engine.NextWebTime(), kStartStamp + 40000 - 1);
    EXPECT_THROW(engine.ScheduleSiteChange(1, 0), Failure);

    controls.setText("txtTimeIntervalWeb", "32767");
    dice.push(0.99999994f);
    engine.ScheduleSiteChange(1, 0);
    EXPECT_EQ(engine.NextWebTime(), kStartStamp + 32767 - 1);

    controls.setText("txtTimeIntervalWeb", "1"); // the least bound draws one second
    dice.push(0.99999994f);
    engine.ScheduleSiteChange(1, 0);
    EXPECT_EQ(engine.NextWebTime(), kStartStamp);
}

TEST_F(NextDueTimes, AnUnusableBoxFailsNamingItAndLeavesTheDueTimeAlone)
{
    engine.ScheduleCursorMove(0, 0);
    const auto due = engine.NextCursorTime();
    for (const char* text : {"", "abc", "1e12", "0", "-1"}) {
        controls.setText("txtTimeIntervalCursor", text);
        try {
            engine.ScheduleCursorMove(0, 0);
            FAIL() << "no failure for \"" << text << "\"";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.control(), "txtTimeIntervalCursor");
        }
        EXPECT_EQ(engine.NextCursorTime(), due);
    }
    EXPECT_EQ(scheduler.pending(), 0u);
}

} // namespace
} // namespace kestrova
