#include "Fixture.h"

#include "app/HoldChoice.h"
#include "app/Program.h"
#include "app/WebDriverSetting.h"
#include "fakes/FakeActivity.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDice.h"
#include "fakes/RecordingPointer.h"
#include "platform/qt/Autostart.h"
#include "platform/eventloop/QtScheduler.h"
#include "ui/SettingsWindow.h"

#include <QFile>
#include <QMenu>

#include <map>
#include <string>

namespace kestrova::ui::test {
namespace {

// The main window's button and the tray's entry open the one Settings window.
TEST_F(MainWindowFixture, TheSettingsButtonOpensTheOneSettingsWindowOverTheMainWindow)
{
    SettingsWindow& settings = m_windows->settings();
    ASSERT_FALSE(settings.isVisible());
    click(main<QPushButton>("cmdSettings"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    EXPECT_EQ(settings.parentWidget(), m_window);
    EXPECT_FALSE(settings.isModal()) << "a run must go on while it is open";
    settings.showPage(SettingsPage::Desktop);
    settings.close();
    click(main<QPushButton>("cmdSettings"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    EXPECT_EQ(settings.page(), SettingsPage::Desktop) << "it opens again where it was left";
    EXPECT_EQ(m_window->findChildren<SettingsWindow*>().size(), 1);
    settings.close();
}

// Every kept setting changed from its start value there, as a person changes it: the file holds
// each, and the next start's windows, holds and browser read them back.
TEST_F(MainWindowFixture, EverySettingChangedInTheSettingsWindowIsInTheFileAndHoldsAtTheNextStart)
{
    click(main<QPushButton>("cmdSettings"));
    SettingsWindow& settings = m_windows->settings();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    const auto type = [&](const char* name, const char* text) {
        auto* box = in<QLineEdit>(&settings, name);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
    };
    std::map<std::string, bool> ticked; // each switch as the person left it
    const auto tick = [&](const char* name) {
        auto* button = in<QAbstractButton>(&settings, name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << name;
        // On its indicator: the button stretches across the page, beyond its caption.
        const bool before = button->isChecked();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        EXPECT_NE(button->isChecked(), before) << name;
        ticked[name] = button->isChecked();
    };
    settings.showPage(SettingsPage::Reading);
    tick("chkBrowseLikeAPerson");
    type("txtSecondsOnAPage", "45");
    settings.showPage(SettingsPage::Holds);
    tick("chkPauseWhileUserActive");
    type("txtActiveHours", "Mon-Fri 08:30-12:00");
    tick("chkKeepActiveHours");
    tick("chkPauseOnBattery");
    tick("chkPauseWhenFullScreen");
    settings.showPage(SettingsPage::Browser);
    tick("optWebDriver");
    type("txtWebDriverUrl", "http://grid:4444/?browser=firefox");
    settings.showPage(SettingsPage::Desktop);
    tick("chkStartWithSession");
    tick("chkStartRunWithSession");
    tick("chkKeepScreenAwake");
    settings.close();

    // In the file, every one of them.
    const SettingsStore file({});
    for (const KeptSetting& kept : KeptSettings())
        EXPECT_TRUE(file.isKept(kept.key)) << kept.fileKey << " was not written";

    // The next start, on what the file keeps.
    SettingsStore nextStart({});
    QtWindowServices services;
    auto next = std::make_unique<app::Windows>(services, nextStart, QtWindowServices::programFolder());
    EXPECT_FALSE(next->main().pauseBox().isChecked());
    EXPECT_TRUE(next->main().likeAPersonBox().isChecked());
    EXPECT_EQ(next->main().controls().text("txtDwell"), "45") << "as a run reads it";
    EXPECT_EQ(app::LoadHoldChoice(nextStart, true),
              (app::HoldChoice{true, "Mon-Fri 08:30-12:00", true, ticked["chkPauseWhenFullScreen"]}));
    EXPECT_EQ(app::ReadKeptBrowser(nextStart).name, "Firefox on http://grid:4444");
    EXPECT_TRUE(StartsWithSession());
    EXPECT_TRUE(nextStart.isOn(SettingsKey::StartRunWithSession));
    EXPECT_EQ(nextStart.isOn(SettingsKey::KeepScreenAwake), ticked["chkKeepScreenAwake"]);
    next->openSettings();
    for (const auto& [name, on] : ticked)
        EXPECT_EQ(in<QAbstractButton>(&next->settings(), name.c_str())->isChecked(), on) << name;
    EXPECT_EQ(in<QLineEdit>(&next->settings(), "txtSecondsOnAPage")->text(), "45");
    next.reset();

    SetStartWithSession(false, false);
    QFile::remove(nextStart.fileName());
}

class NoBrowser final : public AsyncBrowser {
public:
    void request(Work, Done) override {}
};

// The program as main() puts it together, on backends that reach nothing outside, with the
// command line's holds for this launch.
std::unique_ptr<app::Program> ProgramWith(SettingsStore& store, const app::Presets& presets)
{
    app::Backends backends;
    backends.windows = std::make_unique<QtWindowServices>();
    backends.clock = std::make_unique<kestrova::test::FakeClock>();
    backends.scheduler = std::make_unique<QtScheduler>(*backends.clock, &QtWindowServices::modalDialog);
    backends.dice = std::make_unique<kestrova::test::FakeDice>();
    backends.pointer = std::make_unique<kestrova::test::RecordingPointer>();
    backends.activity = std::make_unique<kestrova::test::FakeActivity>(*backends.clock);
    backends.browser = std::make_unique<NoBrowser>();
    return std::make_unique<app::Program>(std::move(backends), store, presets);
}

QAction* TrayEntry(const char* text)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->objectName() == QStringLiteral("kestrovaTrayMenu"))
            for (QAction* entry : menu->actions())
                if (entry->text() == QString::fromUtf8(text))
                    return entry;
    return nullptr;
}

// The tray's switches and the Settings window's are one setting, through the settings file; a
// hold changed in either holds for this launch at once, and the command line's other holds stay.
TEST(SettingsWindowAndTray, AHoldChangedInEitherHoldsAtOnceAndTheCommandLinesOthersStay)
{
    SettingsStore store({});
    auto program = ProgramWith(store, {.pauseOnBattery = true});
    program->mainWindow().settingsButton().click();
    QWidget* settings = program->mainWindow().findChild<SettingsWindow*>();
    ASSERT_NE(settings, nullptr);
    auto* fullScreen = settings->findChild<QCheckBox*>(QStringLiteral("chkPauseWhenFullScreen"));
    auto* battery = settings->findChild<QCheckBox*>(QStringLiteral("chkPauseOnBattery"));
    QAction* fullScreenEntry = TrayEntry("Pause while another program is full screen");
    QAction* batteryEntry = TrayEntry("Pause on battery");
    ASSERT_TRUE(fullScreen && battery && fullScreenEntry && batteryEntry);
    EXPECT_TRUE(batteryEntry->isChecked()) << "the command line's, for this launch";
    EXPECT_FALSE(battery->isChecked()) << "the file's";

    const bool wasOn = fullScreen->isChecked();
    fullScreen->click();
    EXPECT_EQ(fullScreenEntry->isChecked(), !wasOn);
    EXPECT_EQ(program->holdChoice().pauseWhenFullScreen, !wasOn);
    EXPECT_TRUE(program->holdChoice().pauseOnBattery) << "a hold nobody touched keeps the command line's value";
    fullScreenEntry->trigger();
    EXPECT_EQ(fullScreen->isChecked(), wasOn);
    EXPECT_EQ(program->holdChoice().pauseWhenFullScreen, wasOn);
    EXPECT_EQ(SettingsStore({}).isOn(SettingsKey::PauseWhenFullScreen), wasOn);
    // The tray's entry turned to what the file keeps already, against the command line's.
    batteryEntry->trigger();
    EXPECT_FALSE(program->holdChoice().pauseOnBattery);
    EXPECT_FALSE(battery->isChecked());

    // A hold the file keeps none of, kept now at its start value, against what this launch holds.
    QFile::remove(store.fileName());
    program.reset();
    const auto again = ProgramWith(store, {.pauseWhenFullScreen = true});
    QWidget* window = again->mainWindow().findChild<SettingsWindow*>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(again->holdChoice().pauseWhenFullScreen);
    ASSERT_FALSE(store.set(SettingsKey::PauseWhenFullScreen, false));
    EXPECT_FALSE(again->holdChoice().pauseWhenFullScreen);
    settings = window;

    // The pause too: the engine takes it from the tray, which follows the window's check box.
    auto* pause = settings->findChild<QCheckBox*>(QStringLiteral("chkPauseWhileUserActive"));
    QAction* pauseEntry = TrayEntry("Pause while I use the computer");
    ASSERT_TRUE(pause && pauseEntry);
    pause->click();
    EXPECT_EQ(again->mainWindow().pauseBox().isChecked(), pause->isChecked());
    EXPECT_EQ(pauseEntry->isChecked(), pause->isChecked());

    // Keeping to active hours with no schedule kept asks for one where it is set.
    QAction* hoursEntry = TrayEntry("Keep to active hours");
    ASSERT_NE(hoursEntry, nullptr);
    settings->hide();
    hoursEntry->trigger();
    EXPECT_FALSE(hoursEntry->isChecked());
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(static_cast<SettingsWindow*>(settings)->page(), SettingsPage::Holds);
    EXPECT_EQ(TrayEntry("Active hours…"), nullptr);
    QFile::remove(store.fileName());
}

// What a hold says of itself when it cannot do its work (no UPower, no window manager to ask) is
// said once, not again at every change of another hold.
TEST(SettingsWindowAndTray, AHoldsNoteIsSaidOnceHoweverOftenTheOtherHoldsChange)
{
    SettingsStore store({});
    ::testing::internal::CaptureStderr();
    {
        auto program = ProgramWith(store, {.pauseOnBattery = true});
        for (const bool on : {true, false, true})
            ASSERT_FALSE(store.set(SettingsKey::PauseWhenFullScreen, on));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    QFile::remove(store.fileName());
    const std::string note = "running as on mains power";
    const auto first = said.find(note);
    if (first == std::string::npos)
        GTEST_SKIP() << "UPower answers on this machine's system bus: no note to say";
    EXPECT_EQ(said.find(note, first + note.size()), std::string::npos) << said;
}

// A schedule edited by hand into one no run can keep to holds nothing: the tray's entry does not
// show it kept to, but asks for a schedule where it is set, as with none.
TEST(SettingsWindowAndTray, KeepingToAScheduleThatCannotBeReadAsksForOneInPlaceOfShowingItKept)
{
    SettingsStore store({});
    ASSERT_FALSE(store.set({{SettingsKey::KeepActiveHours, true}, {SettingsKey::ActiveHours, QStringLiteral("Mon 25:00-26:00")}}));
    const auto program = ProgramWith(store, {});
    ASSERT_FALSE(program->holdChoice().keepActiveHours);
    auto* settings = program->mainWindow().findChild<SettingsWindow*>();
    QAction* hoursEntry = TrayEntry("Keep to active hours");
    ASSERT_TRUE(settings && hoursEntry);
    EXPECT_FALSE(hoursEntry->isChecked());
    hoursEntry->trigger();
    EXPECT_FALSE(hoursEntry->isChecked());
    EXPECT_FALSE(program->holdChoice().keepActiveHours);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->page(), SettingsPage::Holds);
    QFile::remove(store.fileName());
}

} // namespace
} // namespace kestrova::ui::test
