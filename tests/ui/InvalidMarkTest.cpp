#include "Fixture.h"
#include "ui/Layout.h"

namespace kestrova::ui::test {
namespace {

bool marked(QLineEdit* box) { return box->palette().color(QPalette::Base) == kInvalidBackground; }

TEST_F(MainWindowFixture, BoxesWhoseTextTheirReaderCannotUseAreMarkedWithTheReason)
{
    struct Case {
        const char* box;
        const char* text;
        const char* randomize; // ticked for this case, or nullptr
        const char* reason;    // part of the tooltip, or nullptr for no mark
    };
    const Case cases[] = {
        {"txtTimeIntervalWeb", "abc", nullptr, "is not a number"},
        {"txtTimeIntervalWeb", "40000", nullptr, nullptr},
        {"txtTimeIntervalWeb", "40000", "chkRndmWebTime", "is too large"},
        {"txtTimeIntervalWeb", "32767", "chkRndmWebTime", nullptr},
        {"txtWebTime2", "", nullptr, "is empty"},
        {"txtCursorTime4", "1e6", "chkRandomCursorMove", "is too large"},
        {"txtTimeIntervalCursor", "3000000000", nullptr, "is too large"},
        {"txtConfineCursorMoves", "5000", nullptr, "too large"},
        {"txtConfineCursorMoves", "12.5", nullptr, nullptr},
        {"txtBrowsingHours", "1000000", nullptr, "browsing time"},
        {"txtBrowsingMinutes", "x", nullptr, "is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = \"" + c.text + "\"");
        if (c.randomize)
            m_window->controls().find<QCheckBox>(c.randomize).setChecked(true);
        m_window->controls().setText(c.box, c.text);
        auto& edit = m_window->controls().find<QLineEdit>(c.box);
        EXPECT_EQ(marked(&edit), c.reason != nullptr);
        if (c.reason)
            EXPECT_TRUE(edit.toolTip().contains(c.reason)) << edit.toolTip().toStdString();
        else
            EXPECT_TRUE(edit.toolTip().isEmpty());
        if (c.randomize)
            m_window->controls().find<QCheckBox>(c.randomize).setChecked(false);
    }
}

TEST_F(MainWindowFixture, TheMarkFollowsTheTextAndTheRandomizeCheck)
{
    QLineEdit* interval = box("txtTimeIntervalWeb");
    interval->setText("50000");
    EXPECT_FALSE(marked(interval));
    check("chkRndmWebTime")->setChecked(true);
    EXPECT_TRUE(marked(interval));
    check("chkRndmWebTime")->setChecked(false);
    EXPECT_FALSE(marked(interval));
    EXPECT_EQ(interval->palette().color(QPalette::Base), box("txtTimeIntervalCursor")->palette().color(QPalette::Base));
}

TEST_F(MainWindowFixture, WhatARunReportedStaysUntilTheTextChanges)
{
    QLineEdit* interval = box("txtTimeIntervalCursor");
    m_window->controls().reportUnusable("txtTimeIntervalCursor", "A cursor move was skipped: the interval is too long");
    EXPECT_TRUE(marked(interval));
    EXPECT_EQ(interval->toolTip(), "A cursor move was skipped: the interval is too long");
    interval->setText("12");
    EXPECT_FALSE(marked(interval));
    EXPECT_TRUE(interval->toolTip().isEmpty());
}

} // namespace
} // namespace kestrova::ui::test
