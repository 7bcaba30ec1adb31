/*
 * Runs the hours and minutes rules against fake text boxes whose change handlers call them. An
 * edit goes through type into setText, which raises the box's rule; a rule that corrects the text
 * calls setText again and so re-enters itself. The tests compare the final text, the list of
 * writes and the deepest nesting, which together show that a correction settles after one extra
 * round.
 */
#include "fakes/FakeControls.h"
#include "settings/TypingRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

// The boxes raise their rule on every change, as the window does; the depth shows the nesting.
struct RuledBoxes {
    test::FakeControls controls;
    int depth = 0;
    int deepest = 0;

    // The handlers keep this, so a copied RuledBoxes would still count and write in the object
    // they were made in.
    RuledBoxes()
    {
        const auto raise = [this](void (*rule)(Controls&)) {
            return [this, rule] {
                ++depth;
                deepest = std::max(deepest, depth);
                rule(controls);
                --depth;
            };
        };
        controls.onChange["txtBrowsingHours"] = raise(&ApplyHoursRule);
        controls.onChange["txtBrowsingMinutes"] = raise(&ApplyMinutesRule);
    }
    // A user's edit: the text changes and the box raises its rule.
    std::string type(const std::string& box, const std::string& text)
    {
        controls.setText(box, text);
        // The rules have run by now, nested ones included, so this is the corrected text and not
        // the typed one.
        return controls.text(box);
    }
};

struct RuleCase {
    const char* box;
    const char* typed;
    const char* shown;
};

class TypingRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TypingRule, CorrectsTheBoxAsItChanges)
{
    RuledBoxes boxes;
    const auto& c = GetParam();
    boxes.controls.setText(c.box, "5"); // a start that differs from every typed text
    EXPECT_EQ(boxes.type(c.box, c.typed), c.shown);
    EXPECT_LE(boxes.deepest, 2) << "a rule's own write raises it once more, and no further";
}

// Hours have a floor of 0 and take 100000 unchanged; minutes are held to at most 60, and 0 or less
// becomes 1. A text of 0.4 minutes stays although it is under 1, and unfinished numbers such as -
// and 1e stay as typed.
INSTANTIATE_TEST_SUITE_P(
    Table, TypingRule,
    ::testing::Values(RuleCase{"txtBrowsingHours", "", "0"}, RuleCase{"txtBrowsingHours", "-2", "0"},
                      RuleCase{"txtBrowsingHours", "0", "0"}, RuleCase{"txtBrowsingHours", "1.5", "1.5"},
                      RuleCase{"txtBrowsingHours", "100000", "100000"}, RuleCase{"txtBrowsingHours", "-", "-"},
                      RuleCase{"txtBrowsingHours", "abc", "abc"}, RuleCase{"txtBrowsingMinutes", "", "1"},
                      RuleCase{"txtBrowsingMinutes", "0", "1"}, RuleCase{"txtBrowsingMinutes", "-5", "1"},
                      RuleCase{"txtBrowsingMinutes", "75", "60"}, RuleCase{"txtBrowsingMinutes", "60", "60"},
                      RuleCase{"txtBrowsingMinutes", "60.5", "60"}, RuleCase{"txtBrowsingMinutes", "0.4", "0.4"},
                      RuleCase{"txtBrowsingMinutes", "-", "-"}, RuleCase{"txtBrowsingMinutes", "1e", "1e"}));

TEST(TypingRule, ClearingABoxWritesOnceAndTheNestedRuleWritesNothingMore)
{
    RuledBoxes boxes;
    boxes.type("txtBrowsingMinutes", "");
    EXPECT_EQ(boxes.controls.writes, (std::vector<std::string>{"txtBrowsingMinutes=", "txtBrowsingMinutes=1"}));
    EXPECT_EQ(boxes.deepest, 2);
}

TEST(TypingRule, AHoursTextOfZeroStaysWithoutAFurtherChange)
{
    RuledBoxes boxes;
    boxes.type("txtBrowsingHours", "3");
    // Drops the entry of the 3 so that the list below holds the second edit alone; deepest is not
    // reset and covers both edits.
    boxes.controls.writes.clear();
    boxes.type("txtBrowsingHours", "0");
    EXPECT_EQ(boxes.controls.writes, std::vector<std::string>{"txtBrowsingHours=0"});
    EXPECT_EQ(boxes.deepest, 1);
}

} // namespace
} // namespace kestrova
