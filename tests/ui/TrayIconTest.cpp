// The tray icon in a real system tray (trayer, started here when the display has none), clicked
// and hovered with the real X pointer through xdotool.
#include "Fixture.h"
#include "ui/TrayIcon.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolTip>

#include <functional>

namespace kestrova::ui::test {
namespace {

TEST(TrayToolTip, SaysWhereTheRunStands)
{
    using State = TrayStatus::State;
    const struct {
        TrayStatus status;
        const char* text;
    } cases[] = {
        {{}, "Kestrova: ready"},
        {{State::Running, 5025, 12, 3, 37, 120},
         "1:23:45 left \u00b7 next page in 12 s \u00b7 next cursor move in 3 s \u00b7 37 pages, 120 cursor moves"},
        // Just started; events overdue and a run in its last second show 0, not less.
        {{State::Running, 600, 1, 3, 0, 0},
         "0:10:00 left \u00b7 next page in 1 s \u00b7 next cursor move in 3 s \u00b7 0 pages, 0 cursor moves"},
        {{State::Running, -1, -4, -1, 1, 1},
         "0:00:00 left \u00b7 next page in 0 s \u00b7 next cursor move in 0 s \u00b7 1 page, 1 cursor move"},
        {{State::Running, 36 * 3600 + 59, 9, 9, 2, 2},
         "36:00:59 left \u00b7 next page in 9 s \u00b7 next cursor move in 9 s \u00b7 2 pages, 2 cursor moves"},
        {{State::Paused, 61, -3, -3, 4, 9}, "paused while you use the computer\n0:01:01 left \u00b7 4 pages, 9 cursor moves"},
        // A run's note on a line of its own, while the run goes on only.
        {{State::Running, 60, 1, 3, 0, 0, "the run uses the first 501"},
         "0:01:00 left \u00b7 next page in 1 s \u00b7 next cursor move in 3 s \u00b7 0 pages, 0 cursor moves\n"
         "the run uses the first 501"},
        {{State::Idle, 0, 0, 0, 0, 0, "the run uses the first 501"}, "Kestrova: ready"},
        // A kept WebDriver server last, whatever the run does.
        {{State::Idle, 0, 0, 0, 0, 0, {}, "Chrome on http://grid:4444"}, "Kestrova: ready\nBrowser: Chrome on http://grid:4444"},
        {{State::Running, 60, 1, 3, 0, 0, "the run uses the first 501", "Firefox on https://grid"},
         "0:01:00 left \u00b7 next page in 1 s \u00b7 next cursor move in 3 s \u00b7 0 pages, 0 cursor moves\n"
         "the run uses the first 501\nBrowser: Firefox on https://grid"},
        // Browsing like a person: the pages reached by a link beside those from the list.
        {{State::Running, 60, 1, 3, 4, 9, {}, {}, 12},
         "0:01:00 left \u00b7 next page in 1 s \u00b7 next cursor move in 3 s \u00b7 4 pages, 12 by a link, 9 cursor moves"},
        {{State::Paused, 61, -3, -3, 1, 0, {}, {}, 1},
         "paused while you use the computer\n0:01:01 left \u00b7 1 page, 1 by a link, 0 cursor moves"},
        // A hold names itself in place of the person, and keeps the run's note.
        {{State::Paused, 61, -3, -3, 4, 9, {}, {}, 0, "outside active hours until Mon 08:30"},
         "held: outside active hours until Mon 08:30\n0:01:01 left \u00b7 4 pages, 9 cursor moves"},
        {{State::Paused, 61, -3, -3, 4, 9, "the run uses the first 501", {}, 0, "on battery"},
         "held: on battery\n0:01:01 left \u00b7 4 pages, 9 cursor moves\nthe run uses the first 501"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrayToolTip(c.status).toStdString(), c.text);
}

bool WaitUntil(const std::function<bool()>& done, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QTest::qWait(20);
    }
    return true;
}

void Xdotool(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << arguments.join(' ').toStdString();
}

class TrayFixture : public MainWindowFixture {
protected:
    static void SetUpTestSuite()
    {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            return;
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        ASSERT_FALSE(trayer.isEmpty()) << "trayer is not installed (scripts/install-deps.sh installs it)";
        s_tray = new QProcess; // ended in TearDownTestSuite
        s_tray->start(trayer, {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                               QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                               QStringLiteral("--height"), QStringLiteral("32")});
        ASSERT_TRUE(s_tray->waitForStarted());
        ASSERT_TRUE(WaitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000))
            << "trayer started, but no system tray came up";
    }
    static void TearDownTestSuite()
    {
        if (s_tray) {
            s_tray->terminate();
            s_tray->waitForFinished();
            delete s_tray;
            s_tray = nullptr;
        }
    }

    void SetUp() override
    {
        ASSERT_FALSE(m_store.set(SettingsKey::PauseWhileUserActive, true));
        MainWindowFixture::SetUp();
        m_tray = std::make_unique<TrayIcon>(*m_window, [this] { return now; });
    }

    QPoint docked()
    {
        // The icon is embedded once the tray, at the right edge of the screen, has given it a place.
        EXPECT_TRUE(WaitUntil([this] { return m_tray->icon().geometry().left() > 0; })) << "the icon never docked";
        return m_tray->icon().geometry().center();
    }
    void clickIcon(int button)
    {
        const QPoint at = docked();
        // Not --sync: xdotool waits for a move to the point where the pointer already is forever.
        Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                 QString::number(button)});
    }

    // A run of 599 seconds whose next page is due in 1 s and next cursor move in 3 s.
    void startRun() { m_tray->observer().runStarted({now + 599, now + 1, now + 3}, "http://127.0.0.1/"); }

    std::int32_t now = 100000; // the stamp of now
    std::unique_ptr<TrayIcon> m_tray;
    static inline QProcess* s_tray = nullptr;
};

// Drawn at the run's events and when hovered; nothing redraws it on a timer.
TEST_F(TrayFixture, DocksAndShowsTheTimeLeftOfARunWhenHovered)
{
    EXPECT_EQ(m_tray->icon().toolTip(), "Kestrova: ready");
    const QIcon idle = m_tray->icon().icon();
    startRun();
    const QIcon running = m_tray->icon().icon();
    EXPECT_NE(idle.pixmap(22).toImage(), running.pixmap(22).toImage()) << "no badge while a run goes on";
    m_tray->observer().heldForPerson();
    EXPECT_NE(running.pixmap(22).toImage(), m_tray->icon().icon().pixmap(22).toImage()) << "no other badge while paused";
    m_tray->observer().resumed();
    m_tray->observer().pageShown({"http://127.0.0.1/a"});
    EXPECT_TRUE(m_tray->icon().toolTip().endsWith(QStringLiteral("1 page, 0 cursor moves"))) << "not drawn at an event";

    // With the main window put away, as a person would look at the tray: no window of ours active.
    m_window->hide();
    const QPoint at = docked();
    const auto hover = [&](const QString& expected) {
        // From afar into the icon, and a move within it, from which Qt times its tooltip; one move
        // at a time, or the X server may make them one.
        QToolTip::hideText();
        for (const QPoint& to : {QPoint(300, 300), at - QPoint(1, 0), at}) {
            Xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
            QTest::qWait(100);
        }
        EXPECT_TRUE(WaitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == expected; }))
            << "expected " << expected.toStdString() << ", shown: " << QToolTip::text().toStdString();
    };
    hover(QStringLiteral("0:09:59 left \u00b7 next page in 1 s \u00b7 next cursor move in 3 s \u00b7 1 page, 0 cursor moves"));
    // A second later, with no event of the run in between: drawn as it is asked for.
    ++now;
    hover(QStringLiteral("0:09:58 left \u00b7 next page in 0 s \u00b7 next cursor move in 2 s \u00b7 1 page, 0 cursor moves"));
}

// The window put away into the tray comes back when the tray goes; hidden otherwise (as the
// program's end hides every window), it stays hidden.
TEST_F(TrayFixture, ATrayThatGoesAwayGivesBackTheWindowPutAwayInIt)
{
    clickIcon(1);
    ASSERT_TRUE(WaitUntil([this] { return !m_window->isVisible(); })) << "the click did not hide the main window";
    ASSERT_NE(s_tray, nullptr) << "the display's own tray cannot be taken away here";
    s_tray->kill();
    s_tray->waitForFinished();
    EXPECT_TRUE(WaitUntil([this] { return m_window->isVisible(); })) << "the main window stayed in a tray that is gone";

    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QTest::qWait(200);
    EXPECT_FALSE(m_window->isVisible()) << "a window hidden with no tray about was shown again";
}

TEST_F(TrayFixture, EntriesAddedToAPlaceComeInTheirOwnSectionBeforeExit)
{
    m_tray->addEntry(TrayIcon::MenuPlace::Holds, QStringLiteral("first"));
    m_tray->addEntry(TrayIcon::MenuPlace::Holds, QStringLiteral("second"));
    QStringList entries;
    for (const QAction* a : m_tray->menu().actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entries.join(QLatin1Char('|')).toStdString(),
              "Show Kestrova|Start|Stop|-|Pause while I use the computer|-|first|second|-|Settings\u2026|-|Exit");
}

TEST_F(TrayFixture, ClickingTheIconHidesAndShowsTheMainWindow)
{
    clickIcon(1);
    EXPECT_TRUE(WaitUntil([this] { return !m_window->isVisible(); })) << "the click did not hide the main window";
    QTest::qWait(600); // not a double click
    clickIcon(1);
    EXPECT_TRUE(WaitUntil([this] { return m_window->isVisible(); })) << "the click did not show the main window";
}

TEST_F(TrayFixture, MenuStartStopAndExitAreTheWindowsButtons)
{
    QSignalSpy started(m_window, &MainWindow::startRequested);
    QSignalSpy stopped(m_window, &MainWindow::stopRequested);
    QSignalSpy exited(m_window, &MainWindow::exitRequested);
    clickIcon(3);
    ASSERT_TRUE(WaitUntil([this] { return m_tray->menu().isVisible(); })) << "no menu on a right click";

    const auto action = [this](const char* text) {
        for (QAction* a : m_tray->menu().actions())
            if (a->text() == QLatin1String(text))
                return a;
        ADD_FAILURE() << "no menu entry " << text;
        return m_tray->menu().actions().front();
    };
    const auto choose = [&](const char* text) {
        QAction* a = action(text);
        const QRect place = m_tray->menu().actionGeometry(a);
        const bool enabled = a->isEnabled();
        const auto asked = [&] { return started.count() + stopped.count() + exited.count(); };
        const auto before = asked();
        QTest::mouseClick(&m_tray->menu(), Qt::LeftButton, {}, place.center());
        // An entry clicks its button from the event loop; a disabled one asks nothing, and a stray
        // click of it would arrive while the next entry's is awaited.
        if (enabled) {
            EXPECT_TRUE(WaitUntil([&] { return asked() > before; })) << text << " asked nothing of the window";
        }
    };
    EXPECT_TRUE(action("Start")->isEnabled());
    EXPECT_FALSE(action("Stop")->isEnabled());
    choose("Stop"); // disabled, as the window's button is
    choose("Start");
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(stopped.count(), 0);

    // The engine flips the buttons when a run starts; the menu follows them at once.
    main<QPushButton>("cmdStart")->setEnabled(false);
    main<QPushButton>("cmdStop")->setEnabled(true);
    EXPECT_FALSE(action("Start")->isEnabled());
    EXPECT_TRUE(action("Stop")->isEnabled());
    clickIcon(3);
    ASSERT_TRUE(WaitUntil([this] { return m_tray->menu().isVisible(); }));
    choose("Stop");
    EXPECT_EQ(stopped.count(), 1);
    clickIcon(3);
    ASSERT_TRUE(WaitUntil([this] { return m_tray->menu().isVisible(); }));
    choose("Exit");
    EXPECT_EQ(exited.count(), 1);
}

// One setting, reachable with or without a tray: the window's check box and the menu's entry.
TEST_F(TrayFixture, PauseEntryAndTheWindowsCheckBoxAreOneSettingKeptInTheSettingsFile)
{
    QAction* pause = nullptr;
    for (QAction* a : m_tray->menu().actions())
        if (a->text() == QLatin1String("Pause while I use the computer"))
            pause = a;
    ASSERT_NE(pause, nullptr);
    QCheckBox* box = check("chkPauseWhileUsed");
    EXPECT_TRUE(pause->isCheckable());
    EXPECT_TRUE(pause->isChecked());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(m_tray->pauseWhileUserActive());
    QSignalSpy changed(m_tray.get(), &TrayIcon::pauseWhileUserActiveChanged);

    pause->trigger();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(KeptOn(SettingsKey::PauseWhileUserActive));
    click(box);
    EXPECT_TRUE(pause->isChecked());
    EXPECT_TRUE(KeptOn(SettingsKey::PauseWhileUserActive));
    // Set by the program (a command-line preset): followed, not written.
    box->setChecked(false);
    EXPECT_FALSE(pause->isChecked());
    EXPECT_TRUE(KeptOn(SettingsKey::PauseWhileUserActive));

    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed[0].front().toBool(), false);
    EXPECT_EQ(changed[1].front().toBool(), true);
    EXPECT_EQ(changed[2].front().toBool(), false);
}

TEST_F(TrayFixture, TheSettingsEntryIsTheWindowsSettingsButton)
{
    QSignalSpy asked(m_window, &MainWindow::settingsRequested);
    QAction* entry = nullptr;
    for (QAction* a : m_tray->menu().actions())
        if (a->text() == QStringLiteral("Settings\u2026"))
            entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(asked.count(), 1);
}

TEST(ReadingSetting, IsOffAndTwentySecondsWhenNothingWasStoredAndKeepsThePersonsOwnChanges)
{
    SettingsStore store({});
    // Nothing kept, and seconds edited by hand into a text the box cannot use.
    for (const char* kept : {"", "x"}) {
        ASSERT_FALSE(store.set({{SettingsKey::BrowseLikeAPerson, false}, {SettingsKey::SecondsOnAPage, kept}}));
        QtWindowServices services;
        app::Windows windows(services, store, QtWindowServices::programFolder());
        EXPECT_FALSE(windows.main().findChild<QCheckBox*>(QStringLiteral("chkLikeAPerson"))->isChecked());
        EXPECT_EQ(windows.main().controls().find<QLineEdit>("txtDwell").text(), "20") << kept;
    }
    QtWindowServices services;
    {
        app::Windows windows(services, store, QtWindowServices::programFolder());
        auto* box = windows.main().findChild<QCheckBox*>(QStringLiteral("chkLikeAPerson"));
        auto* dwell = &windows.main().controls().find<QLineEdit>("txtDwell");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(dwell, nullptr);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(dwell->text(), "20");
        box->click();
        dwell->clear();
        QTest::keyClicks(dwell, "45");
        EXPECT_EQ(dwell->text(), "45") << "the box's own typing came back to it";
        EXPECT_TRUE(KeptOn(SettingsKey::BrowseLikeAPerson));
        EXPECT_EQ(KeptText(SettingsKey::SecondsOnAPage), "45");
        // Set by the program, or a text the box cannot use: not kept.
        box->setChecked(false);
        dwell->setText("7");
        dwell->clear();
        QTest::keyClicks(dwell, "x");
        EXPECT_TRUE(KeptOn(SettingsKey::BrowseLikeAPerson));
        EXPECT_EQ(KeptText(SettingsKey::SecondsOnAPage), "45");
        // Changed elsewhere (the Settings window): the controls follow.
        ASSERT_FALSE(store.set({{SettingsKey::BrowseLikeAPerson, false}, {SettingsKey::SecondsOnAPage, "12"}}));
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(dwell->text(), "12");
        ASSERT_FALSE(store.set({{SettingsKey::BrowseLikeAPerson, true}, {SettingsKey::SecondsOnAPage, "45"}}));
    }
    SettingsStore nextStart({});
    app::Windows again(services, nextStart, QtWindowServices::programFolder());
    EXPECT_TRUE(again.main().findChild<QCheckBox*>(QStringLiteral("chkLikeAPerson"))->isChecked());
    EXPECT_EQ(again.main().controls().find<QLineEdit>("txtDwell").text(), "45");
    ASSERT_FALSE(nextStart.set({{SettingsKey::BrowseLikeAPerson, false}, {SettingsKey::SecondsOnAPage, ""}}));
}

TEST(PauseSetting, IsOnWhenNothingWasStoredYetAndANewWindowStartsFromTheFileAndFollowsTheStore)
{
    QtWindowServices services;
    {
        SettingsStore store({});
        app::Windows windows(services, store, QtWindowServices::programFolder());
        EXPECT_TRUE(windows.main().findChild<QCheckBox*>(QStringLiteral("chkPauseWhileUsed"))->isChecked());
    }
    for (const bool stored : {false, true}) {
        ASSERT_FALSE(SettingsStore({}).set(SettingsKey::PauseWhileUserActive, stored));
        SettingsStore nextStart({});
        app::Windows windows(services, nextStart, QtWindowServices::programFolder());
        auto* box = windows.main().findChild<QCheckBox*>(QStringLiteral("chkPauseWhileUsed"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), stored);
        // Changed elsewhere (the Settings window): the box follows.
        ASSERT_FALSE(nextStart.set(SettingsKey::PauseWhileUserActive, !stored));
        EXPECT_EQ(box->isChecked(), !stored);
    }
    ASSERT_FALSE(SettingsStore({}).set(SettingsKey::PauseWhileUserActive, true));
}

TEST_F(MainWindowFixture, EndOfARunLeavesAMainWindowPutAwayInTheTrayHidden)
{
    m_window->hide();
    m_services.restoreMainWindow();
    EXPECT_FALSE(m_window->isVisible());
}

} // namespace
} // namespace kestrova::ui::test
