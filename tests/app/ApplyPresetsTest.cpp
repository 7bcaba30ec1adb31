#include "app/ApplyPresets.h"
#include "app/ProgramIcon.h"
#include "ui/Fixture.h"

#include <QSignalSpy>

namespace kestrova::app {
namespace {

using PresetsTest = ui::test::MainWindowFixture;

TEST_F(PresetsTest, ListFileIsTheOneTheNextRunReadsAndTheBoxShowsIt)
{
    const QStringList notes = ApplyPresets({.listFile = "/srv/lists/sites.txt"}, *m_window);
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_EQ(m_window->urlFileName(), "/srv/lists/sites.txt");
    EXPECT_EQ(box("txtUrlFile")->text(), "/srv/lists/sites.txt");
}

TEST_F(PresetsTest, BrowsingTimeIsTypedAndTheTypingRulesApply)
{
    struct Case {
        const char* hours;
        const char* minutes;
        const char* hoursShown;
        const char* minutesShown;
        int notes;
    };
    const Case cases[] = {
        {"7", "60", "7", "60", 0},
        {"1.5", "0.4", "1.5", "0.4", 0},
        {"-2", "75", "0", "60", 2},
        {"0", "0", "0", "1", 1},
    };
    for (const auto& c : cases) {
        const QStringList notes = ApplyPresets({.hours = c.hours, .minutes = c.minutes}, *m_window);
        EXPECT_EQ(box("txtBrowsingHours")->text(), c.hoursShown) << c.hours;
        EXPECT_EQ(box("txtBrowsingMinutes")->text(), c.minutesShown) << c.minutes;
        EXPECT_EQ(notes.size(), c.notes) << notes.join('|').toStdString();
    }
    const QStringList notes = ApplyPresets({.minutes = "75"}, *m_window);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0], "--minutes 75 is taken as 60, as the box allows.");
}

TEST_F(PresetsTest, LeftOutPresetsLeaveTheStartValues)
{
    ApplyPresets({}, *m_window);
    EXPECT_EQ(box("txtBrowsingHours")->text(), "0");
    EXPECT_EQ(box("txtBrowsingMinutes")->text(), "10");
    EXPECT_TRUE(m_window->urlFileName().isEmpty());
}

TEST_F(PresetsTest, PauseIsSetForThisLaunchAndTheSettingsFileKeepsThePersonsChoice)
{
    QCheckBox* pause = check("chkPauseWhileUsed");
    for (const bool stored : {true, false}) {
        ASSERT_FALSE(m_store.set(SettingsKey::PauseWhileUserActive, stored));
        for (const bool preset : {false, true}) {
            ApplyPresets({.pauseWhileUsed = preset}, *m_window);
            EXPECT_EQ(pause->isChecked(), preset);
            EXPECT_EQ(ui::test::KeptOn(SettingsKey::PauseWhileUserActive), stored);
        }
    }
    pause->setChecked(true);
    ApplyPresets({}, *m_window);
    EXPECT_TRUE(pause->isChecked());
}

TEST_F(PresetsTest, BrowsingLikeAPersonAndItsSecondsAreSetForThisLaunchOnly)
{
    QCheckBox* likeAPerson = check("chkLikeAPerson");
    ASSERT_FALSE(m_store.set({{SettingsKey::BrowseLikeAPerson, false}, {SettingsKey::SecondsOnAPage, "20"}}));
    ApplyPresets({.likeAPerson = true, .dwell = "3"}, *m_window);
    EXPECT_TRUE(likeAPerson->isChecked());
    EXPECT_EQ(m_window->settingBox(Box::Dwell).text(), "3");
    EXPECT_FALSE(ui::test::KeptOn(SettingsKey::BrowseLikeAPerson));
    EXPECT_EQ(ui::test::KeptText(SettingsKey::SecondsOnAPage), "20");
    ApplyPresets({.likeAPerson = false}, *m_window);
    EXPECT_FALSE(likeAPerson->isChecked());
}

TEST_F(PresetsTest, StartIsPressedOnceWhenEventsAreProcessed)
{
    QSignalSpy started(m_window, &ui::MainWindow::startRequested);
    StartWhenShown(*m_window);
    EXPECT_EQ(started.count(), 0);
    QTest::qWait(50);
    EXPECT_EQ(started.count(), 1);
}

TEST(ProgramIconTest, HoldsEveryDrawnSize)
{
    const QList<QSize> sizes = ProgramIcon().availableSizes();
    for (const int size : {16, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

} // namespace
} // namespace kestrova::app
