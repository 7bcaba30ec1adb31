// The active hours' editor on its own: a schedule it cannot read is marked, with a line naming the
// box and what is wrong, until the text changes; the switch on with an empty box is refused. (The
// Settings window's tests keep a schedule through it in its canonical text.)
#include "ui/ActiveHoursEditor.h"
#include "ui/Layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrova::ui {
namespace {

struct EditorRig {
    explicit EditorRig(const ActiveHoursChoice& now) : editor(now)
    {
        editor.show();
        wrong = editor.findChild<QLabel*>("lblActiveHoursWrong");
    }
    void type(const QString& text)
    {
        editor.scheduleBox().selectAll();
        QTest::keyClick(&editor.scheduleBox(), Qt::Key_Backspace);
        QTest::keyClicks(&editor.scheduleBox(), text);
    }
    bool marked() const { return editor.scheduleBox().palette().color(QPalette::Base) == kInvalidBackground; }

    ActiveHoursEditor editor;
    QLabel* wrong = nullptr;
};

TEST(ActiveHoursEditorTest, AScheduleThatCannotBeReadIsMarkedWithItsLineUntilTheTextChanges)
{
    for (const char* bad : {"Mon 25:00-26:00", "Mon-Fri 09:00-09:00", "Someday 10:00-11:00"}) {
        EditorRig rig({true, "Mon 08:00-09:00"});
        ASSERT_TRUE(rig.wrong);
        rig.type(QString::fromUtf8(bad));
        EXPECT_FALSE(rig.editor.read()) << bad;
        EXPECT_TRUE(rig.marked()) << bad;
        EXPECT_TRUE(rig.wrong->isVisible()) << bad;
        EXPECT_TRUE(rig.wrong->text().startsWith(QLatin1String("Active hours: "))) << rig.wrong->text().toStdString();
        EXPECT_EQ(rig.editor.scheduleBox().toolTip(), rig.wrong->text()) << bad;
        // The mark is for the text it was given.
        QTest::keyClick(&rig.editor.scheduleBox(), Qt::Key_Backspace);
        EXPECT_FALSE(rig.marked()) << bad;
        EXPECT_FALSE(rig.wrong->isVisible()) << bad;
        // And a choice shown afresh, made elsewhere, comes unmarked.
        rig.type(QString::fromUtf8(bad));
        rig.editor.read();
        rig.editor.showChoice({false, "Tue 10:00-11:00"});
        EXPECT_FALSE(rig.marked()) << bad;
        EXPECT_FALSE(rig.wrong->isVisible()) << bad;
    }
}

TEST(ActiveHoursEditorTest, AnEmptyScheduleIsRefusedOnlyWithTheSwitchOn)
{
    // With the switch on, an empty box would hold every run for good.
    EditorRig rig({true, ""});
    EXPECT_FALSE(rig.editor.read());
    EXPECT_TRUE(rig.marked());
    EXPECT_TRUE(rig.wrong->text().startsWith(QLatin1String("Active hours: "))) << rig.wrong->text().toStdString();
    rig.editor.keepBox().setChecked(false);
    EXPECT_EQ(rig.editor.read(), (ActiveHoursChoice{false, ""}));
    rig.type(QStringLiteral("   "));
    EXPECT_EQ(rig.editor.read(), (ActiveHoursChoice{false, ""}));
    rig.editor.keepBox().setChecked(true);
    EXPECT_FALSE(rig.editor.read());
}

} // namespace
} // namespace kestrova::ui
