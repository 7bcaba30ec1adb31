#include "EngineFixture.h"
#include "settings/Catalogue.h"
#include "tests/settings/BoxCases.h"

#include <optional>
#include <set>
#include <string>

namespace kestrova {
namespace {

using test::BoxCase;
using test::EngineRig;

// What the engine says about the text when it reads the box, or nothing when it used it.
std::optional<std::string> EngineVerdict(const BoxSetting& box, const BoxCase& c)
{
    EngineRig rig;
    rig.controls.setText(std::string(box.name), c.text);
    switch (box.reading) {
    case Reading::BrowsingHours:
    case Reading::BrowsingMinutes: {
        // With the clock at 0, the most seconds that fit 32 bits also fit once added to now.
        rig.clock.set(0);
        rig.engine.Start();
        rig.engine.Stop();
        if (rig.windows.messages.empty())
            return std::nullopt;
        return rig.windows.messages.front().text;
    }
    case Reading::Interval: {
        for (const Box fixed : {Box::TimeIntervalWeb, Box::TimeIntervalCursor}) {
            for (int n = 0; n <= 4; ++n) {
                if ((n == 0 ? &SettingOf(fixed) : &AlternativeOf(fixed, n)) != &box)
                    continue;
                if (n > 0)
                    rig.dice.pushFor(n, 4);
                try {
                    const std::int16_t randomize = c.modeTicked ? 1 : 0;
                    const std::int16_t advanced = n > 0 ? 1 : 0;
                    if (fixed == Box::TimeIntervalWeb)
                        rig.engine.ScheduleSiteChange(randomize, advanced);
                    else
                        rig.engine.ScheduleCursorMove(randomize, advanced);
                } catch (const Failure& failure) {
                    EXPECT_EQ(failure.control(), box.name);
                    return std::string(failure.what());
                }
                return std::nullopt;
            }
        }
        ADD_FAILURE() << box.name << " is read by no scheduler";
        return std::nullopt;
    }
    case Reading::Confinement: {
        rig.controls.setCheck(std::string(box.mode), c.modeTicked ? 1 : 0);
        rig.engine.Start();
        rig.runTo(6);
        rig.engine.Stop();
        if (rig.controls.unusable.empty()) {
            EXPECT_FALSE(rig.pointer.moveTimes.empty()) << "the move was made";
            return std::nullopt;
        }
        EXPECT_TRUE(rig.pointer.moveTimes.empty()) << "every move was skipped";
        const std::string prefix = std::string(box.name) + ": ";
        EXPECT_EQ(rig.controls.unusable.front().rfind(prefix, 0), 0u);
        return rig.controls.unusable.front().substr(prefix.size());
    }
    case Reading::Dwell: {
        // Read as a page from the list is shown, while browsing like a person.
        rig.controls.setCheck(std::string(box.mode), c.modeTicked ? 1 : 0);
        rig.engine.Start();
        rig.runTo(3);
        rig.engine.Stop();
        EXPECT_EQ(rig.navigations(), 1) << "the page is shown either way";
        if (rig.controls.unusable.empty())
            return std::nullopt;
        const std::string prefix = std::string(box.name) + ": ";
        EXPECT_EQ(rig.controls.unusable.front().rfind(prefix, 0), 0u);
        return rig.controls.unusable.front().substr(prefix.size());
    }
    }
    return std::nullopt;
}

TEST(Catalogue, TheEngineAndTheMarkAcceptAndRefuseTheSameTextsForTheSameReason)
{
    for (const BoxSetting& box : BoxSettings()) {
        for (const BoxCase& c : test::kBoxCases) {
            if (c.reading != box.reading)
                continue;
            SCOPED_TRACE(std::string(box.name) + " = \"" + c.text + "\"" + (c.modeTicked ? " ticked" : ""));
            const auto mark = WhyUnusable(box, c.text, c.modeTicked);
            const auto engine = EngineVerdict(box, c);
            EXPECT_EQ(mark, engine);
            ASSERT_EQ(mark.has_value(), c.why != nullptr) << mark.value_or("usable");
            if (c.why) {
                EXPECT_EQ(mark->rfind(MessageName(box.name) + ": \"" + c.text + "\"", 0), 0u) << *mark;
                EXPECT_NE(mark->find(c.why), std::string::npos) << *mark;
            }
        }
    }
}

TEST(Catalogue, NamesEveryBoxOnceWithItsLabelAndStartText)
{
    std::set<std::string_view> names;
    for (const BoxSetting& box : BoxSettings()) {
        EXPECT_TRUE(names.insert(box.name).second) << box.name;
        EXPECT_EQ(FindSetting(box.name), &box);
        EXPECT_EQ(WhyUnusable(box, box.startText, false), std::nullopt) << box.name << " starts usable";
    }
    EXPECT_EQ(FindSetting("txtCurrentWebSite"), nullptr);
    EXPECT_EQ(MessageName("txtTimeIntervalWeb"), "Time Interval between Website Change");
    EXPECT_EQ(MessageName("txtCursorTime2"), "Time Interval between Cursor Moves 2");
    EXPECT_EQ(MessageName("txtConfineCursorMoves"), "Confine Random Cursor Motion");
    EXPECT_EQ(MessageName("txtBrowsingHours"), "Hours");
    EXPECT_EQ(AlternativeOf(Box::TimeIntervalCursor, 4).name, "txtCursorTime4");
    EXPECT_THROW(AlternativeOf(Box::BrowsingHours, 1), Failure);
}

} // namespace
} // namespace kestrova
