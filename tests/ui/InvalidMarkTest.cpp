#include "Fixture.h"
#include "settings/Catalogue.h"
#include "tests/settings/BoxCases.h"
#include "ui/Layout.h"

namespace kestrova::ui::test {
namespace {

bool Marked(QLineEdit* box) { return box->palette().color(QPalette::Base) == kInvalidBackground; }

TEST_F(MainWindowFixture, BoxesWhoseTextARunCannotUseAreMarkedWithTheReason)
{
    WindowControls& controls = m_window->controls();
    for (const BoxSetting& setting : BoxSettings()) {
        for (const auto& c : kestrova::test::kBoxCases) {
            if (c.reading != setting.reading)
                continue;
            SCOPED_TRACE(std::string(setting.name) + " = \"" + c.text + "\"" + (c.modeTicked ? " ticked" : ""));
            if (!setting.mode.empty())
                controls.find<QCheckBox>(setting.mode).setChecked(c.modeTicked);
            controls.setText(setting.name, c.text);
            auto& edit = controls.find<QLineEdit>(setting.name);
            if (edit.text() != QString::fromUtf8(c.text))
                continue; // a typing rule mended the text at once
            EXPECT_EQ(Marked(&edit), c.why != nullptr);
            if (c.why)
                EXPECT_TRUE(edit.toolTip().contains(QString::fromUtf8(c.why))) << edit.toolTip().toStdString();
            else
                EXPECT_TRUE(edit.toolTip().isEmpty());
            if (!setting.mode.empty())
                controls.find<QCheckBox>(setting.mode).setChecked(false);
            controls.setText(setting.name, setting.startText);
        }
    }
}

TEST_F(MainWindowFixture, TheMarkFollowsTheTextAndTheRandomizeCheck)
{
    QLineEdit* interval = box("txtTimeIntervalWeb");
    interval->setText("50000");
    EXPECT_FALSE(Marked(interval));
    check("chkRndmWebTime")->setChecked(true);
    EXPECT_TRUE(Marked(interval));
    check("chkRndmWebTime")->setChecked(false);
    EXPECT_FALSE(Marked(interval));
    EXPECT_EQ(interval->palette().color(QPalette::Base), box("txtTimeIntervalCursor")->palette().color(QPalette::Base));
}

TEST_F(MainWindowFixture, WhatARunReportedStaysUntilTheTextChanges)
{
    QLineEdit* interval = box("txtTimeIntervalCursor");
    m_window->controls().reportUnusable("txtTimeIntervalCursor", "A cursor move was skipped: the interval is too long");
    EXPECT_TRUE(Marked(interval));
    EXPECT_EQ(interval->toolTip(), "A cursor move was skipped: the interval is too long");
    interval->setText("12");
    EXPECT_FALSE(Marked(interval));
    EXPECT_TRUE(interval->toolTip().isEmpty());
}

} // namespace
} // namespace kestrova::ui::test
