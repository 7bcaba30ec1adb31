// The active hours' dialog: OK takes a schedule only when it can be read, and keeps it in its
// canonical text; otherwise the box is marked and a line names it and what is wrong.
#include "ui/ActiveHoursDialog.h"
#include "ui/Layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrova::ui {
namespace {

struct DialogRig {
    explicit DialogRig(const ActiveHoursChoice& now) : dialog(now)
    {
        dialog.show();
        keep = dialog.findChild<QCheckBox*>("chkKeepActiveHours");
        schedule = dialog.findChild<QLineEdit*>("txtActiveHours");
        wrong = dialog.findChild<QLabel*>("lblActiveHoursWrong");
    }
    void type(const QString& text)
    {
        schedule->selectAll();
        QTest::keyClicks(schedule, text);
    }

    ActiveHoursDialog dialog;
    QCheckBox* keep = nullptr;
    QLineEdit* schedule = nullptr;
    QLabel* wrong = nullptr;
};

TEST(ActiveHoursDialogTest, StartsFromTheChoiceAndOkKeepsTheCanonicalText)
{
    DialogRig rig({false, "Mon-Fri 08:30-17:30"});
    ASSERT_TRUE(rig.keep && rig.schedule && rig.wrong);
    EXPECT_FALSE(rig.keep->isChecked());
    EXPECT_EQ(rig.schedule->text(), "Mon-Fri 08:30-17:30");
    rig.keep->setChecked(true);
    rig.type("sat 22:00-2:00 ; mon-fri 8:30-12:00");
    rig.dialog.accept();
    EXPECT_EQ(rig.dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(rig.dialog.chosen());
    EXPECT_EQ(*rig.dialog.chosen(), (ActiveHoursChoice{true, "Mon-Fri 08:30-12:00; Sat 22:00-02:00"}));
}

TEST(ActiveHoursDialogTest, AScheduleThatCannotBeReadIsMarkedAndKeepsTheDialogOpen)
{
    for (const char* bad : {"Mon 25:00-26:00", "Mon-Fri 09:00-09:00", "Someday 10:00-11:00"}) {
        DialogRig rig({true, "Mon 08:00-09:00"});
        rig.type(QString::fromUtf8(bad));
        rig.dialog.accept();
        EXPECT_FALSE(rig.dialog.chosen()) << bad;
        EXPECT_TRUE(rig.dialog.isVisible()) << bad;
        EXPECT_EQ(rig.schedule->palette().color(QPalette::Base), kInvalidBackground) << bad;
        EXPECT_TRUE(rig.wrong->isVisible()) << bad;
        EXPECT_TRUE(rig.wrong->text().startsWith("Active hours: ")) << rig.wrong->text().toStdString();
        // The mark goes as the text changes.
        QTest::keyClick(rig.schedule, Qt::Key_Backspace);
        EXPECT_NE(rig.schedule->palette().color(QPalette::Base), kInvalidBackground) << bad;
        EXPECT_FALSE(rig.wrong->isVisible()) << bad;
    }
    // With the switch on, an empty box would hold every run for good.
    DialogRig empty({true, ""});
    empty.dialog.accept();
    EXPECT_FALSE(empty.dialog.chosen());
    empty.keep->setChecked(false);
    empty.dialog.accept();
    EXPECT_EQ(empty.dialog.chosen(), (ActiveHoursChoice{false, ""}));
}

} // namespace
} // namespace kestrova::ui
