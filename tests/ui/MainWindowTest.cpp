#include "Fixture.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestrova::ui::test {
namespace {

TEST_F(MainWindowFixture, StartsIdleWithAdvancedButtonsAndConfinementHidden)
{
    EXPECT_EQ(m_window->windowTitle(), "Kestrova  Version 1.0");
    EXPECT_EQ(m_window->size(), QSize(495, 507));
    EXPECT_TRUE(main("cmdStart")->isEnabled());
    EXPECT_FALSE(main("cmdStop")->isEnabled());
    EXPECT_FALSE(main("cmdAdvancedTimingWeb")->isVisible());
    EXPECT_FALSE(main("cmdAdvancedTimingCursor")->isVisible());
    EXPECT_FALSE(box("txtConfineCursorMoves")->isVisible());
    for (const char* shown : {"txtTimeIntervalWeb", "lblTimeIntervalWeb", "txtTimeIntervalCursor", "lblTimeIntervalCursor",
                              "txtBrowsingHours", "lblBrowsingHours"})
        EXPECT_TRUE(main(shown)->isVisible()) << shown;
    EXPECT_TRUE(box("txtBrowsingHours")->isEnabled());
    EXPECT_TRUE(m_window->urlFileName().isEmpty());
    EXPECT_FALSE(m_window->advancedTimingWeb().isVisible());
    EXPECT_FALSE(m_window->advancedTimingCursor().isVisible());
}

TEST_F(MainWindowFixture, ControlsCarryTheirStartTextsAndCaptions)
{
    const std::pair<const char*, const char*> texts[] = {
        {"txtBrowsingHours", "0"},           {"txtBrowsingMinutes", "10"},       {"txtTimeIntervalWeb", "10"},
        {"txtTimeIntervalCursor", "10"},     {"txtConfineCursorMoves", "100"},   {"txtCurrentWebSite", ""},
        {"txtUrlFile", "Using Default Web Sites Internal to Kestrova Program"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(box(name)->text(), text) << name;
    const std::pair<const char*, const char*> captions[] = {
        {"cmdStart", "S&tart"}, {"cmdStop", "&Stop"}, {"cmdExit", "&Exit"},
        {"chkRndmWebTime", "Randomize Time Interval  for Website Change"},
        {"chkMouseClick", "Mouse Double Click    Begin/End of Cursor Move"},
        {"CmdKestrovaDescrip", "Kestrova Description and Purchasing Details"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(main<QAbstractButton>(name)->text(), caption) << name;
    for (const char* unchecked : {"chkRndmWebTime", "chkAdvancedTimingWeb", "chkRandomCursorMove", "chkAdvancedTimingCursor",
                                  "ChkConfineCursorMoves", "chkMouseClick", "chkAdvMouseClicks"})
        EXPECT_FALSE(check(unchecked)->isChecked()) << unchecked;
    // Twips become logical pixels at 15 to one, relative to the frame.
    EXPECT_EQ(main("cmdExit")->geometry(), QRect(312, 448, 153, 49));
    EXPECT_EQ(main("txtUrlFile")->parentWidget(), main<QGroupBox>("frmWeb"));
    EXPECT_EQ(main("txtUrlFile")->geometry(), QRect(8, 120, 337, 24));
}

TEST_F(MainWindowFixture, EachHelpButtonOpensTheOneHelpWindowUnderItsCaption)
{
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdQuestion2", "Cursor Moves Help"}, {"cmdQuestion1", "WebSites Help"},
        {"cmdQuestion3", "General Settings Help"}, {"CmdKestrovaDescrip", "WebSites Help"},
    };
    for (const auto& [button, caption] : buttons) {
        click(main<QPushButton>(button));
        std::vector<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == u"frmHelp" && window->isVisible())
                shown.push_back(window);
        ASSERT_EQ(shown.size(), 1u) << button;
        EXPECT_EQ(shown.front()->windowTitle(), QString::fromLatin1(caption)) << button;
    }
}

TEST_F(MainWindowFixture, TabKeyFollowsTheFocusOrder)
{
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    box("txtCurrentWebSite")->setFocus();
    // cmdStop is disabled and cmdAdvancedTimingWeb hidden at start: Tab passes over them.
    const char* order[] = {"cmdStart", "cmdExit", "ChkConfineCursorMoves", "chkRandomCursorMove",
                           "txtTimeIntervalCursor", "chkAdvancedTimingWeb", "txtTimeIntervalWeb"};
    for (const char* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
    }
}

struct IntervalSwitch {
    const char* check;
    const char* button;
    const char* label;
    const char* box;
    const char* twin; // the other frame's box, which must not move
};

TEST_F(MainWindowFixture, AdvancedTimingChecksSwapTheIntervalPairForTheirButton)
{
    const IntervalSwitch switches[] = {
        {"chkAdvancedTimingWeb", "cmdAdvancedTimingWeb", "lblTimeIntervalWeb", "txtTimeIntervalWeb", "txtTimeIntervalCursor"},
        {"chkAdvancedTimingCursor", "cmdAdvancedTimingCursor", "lblTimeIntervalCursor", "txtTimeIntervalCursor", "txtTimeIntervalWeb"},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.check);
        box(s.box)->setText("25");
        click(check(s.check));
        EXPECT_TRUE(main(s.button)->isVisible());
        EXPECT_FALSE(main(s.label)->isVisible());
        EXPECT_FALSE(main(s.box)->isVisible());
        EXPECT_TRUE(main(s.twin)->isVisible());
        click(check(s.check));
        EXPECT_FALSE(main(s.button)->isVisible());
        EXPECT_TRUE(main(s.label)->isVisible());
        EXPECT_TRUE(main(s.box)->isVisible());
        EXPECT_EQ(box(s.box)->text(), "25");
    }
}

TEST_F(MainWindowFixture, DuringMoveClicksDisableTheEndClickAndKeepItsState)
{
    click(check("chkMouseClick"));
    click(check("chkAdvMouseClicks"));
    EXPECT_FALSE(check("chkMouseClick")->isEnabled());
    EXPECT_TRUE(check("chkMouseClick")->isChecked());
    EXPECT_EQ(m_window->controls().check("chkMouseClick"), 1);
    click(check("chkAdvMouseClicks"));
    EXPECT_TRUE(check("chkMouseClick")->isEnabled());
    EXPECT_TRUE(check("chkMouseClick")->isChecked());
}

// Whether any pixel of the painted caption is blue rather than grey: the enabled caption's dark blue.
bool PaintsBlueText(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.blue() - std::max(c.red(), c.green()) > 60)
                return true;
    return false;
}

// The pixels right of the check box's indicator that differ clearly from the background (the
// colour most pixels have): the caption's ink, as an eye would tell it from the frame.
int CaptionInk(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    const QColor background(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = image.width() / 4; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ink += std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                       + std::abs(c.blue() - background.blue())
                   > 120;
        }
    }
    return ink;
}

TEST_F(MainWindowFixture, TheDisabledEndClickCaptionIsDrawnGreyAndReadable)
{
    QCheckBox* endClick = check("chkMouseClick");
    EXPECT_TRUE(PaintsBlueText(endClick));
    const int enabledInk = CaptionInk(endClick);
    click(check("chkAdvMouseClicks"));
    ASSERT_FALSE(endClick->isEnabled());
    EXPECT_FALSE(PaintsBlueText(endClick));
    // Fainter than the blue, but with at least a third of its ink: a caption that can be read.
    EXPECT_GT(CaptionInk(endClick), enabledInk / 3) << "of " << enabledInk << " when enabled";
    click(check("chkAdvMouseClicks"));
    EXPECT_TRUE(PaintsBlueText(endClick));
}

TEST_F(MainWindowFixture, ConfinementCheckShowsTheBoxWithItsLastText)
{
    click(check("ChkConfineCursorMoves"));
    EXPECT_TRUE(box("txtConfineCursorMoves")->isVisible());
    EXPECT_EQ(box("txtConfineCursorMoves")->text(), "100");
    box("txtConfineCursorMoves")->setText("50");
    click(check("ChkConfineCursorMoves"));
    EXPECT_FALSE(box("txtConfineCursorMoves")->isVisible());
    click(check("ChkConfineCursorMoves"));
    EXPECT_EQ(box("txtConfineCursorMoves")->text(), "50");
}

TEST_F(MainWindowFixture, TypingRulesCorrectTheBrowsingTimeBoxes)
{
    struct Case {
        const char* box;
        const char* written;
        const char* expected;
    };
    const Case cases[] = {
        {"txtBrowsingHours", "", "0"},     {"txtBrowsingHours", "-2", "0"},    {"txtBrowsingHours", "1.5", "1.5"},
        {"txtBrowsingHours", "abc", "abc"}, {"txtBrowsingMinutes", "", "1"},   {"txtBrowsingMinutes", "0", "1"},
        {"txtBrowsingMinutes", "-5", "1"}, {"txtBrowsingMinutes", "75", "60"}, {"txtBrowsingMinutes", "60", "60"},
        {"txtBrowsingMinutes", "0.4", "0.4"},
    };
    for (const auto& c : cases) {
        m_window->controls().setText(c.box, "7");
        m_window->controls().setText(c.box, c.written);
        EXPECT_EQ(box(c.box)->text(), c.expected) << c.box << " given \"" << c.written << '"';
    }
}

TEST_F(MainWindowFixture, ACorrectionRaisesTheRuleOnceMoreAndTheSameTextRaisesNothing)
{
    QSignalSpy changes(box("txtBrowsingMinutes"), &QLineEdit::textChanged);
    m_window->controls().setText("txtBrowsingMinutes", "10");
    EXPECT_EQ(changes.count(), 0);
    m_window->controls().setText("txtBrowsingMinutes", "75");
    // The rule's write is nested inside the notification of "75", so the spy, which comes after the
    // rule, hears the inner change first.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(0).toString().toStdString(), "60");
    EXPECT_EQ(changes.at(1).at(0).toString().toStdString(), "75");
    EXPECT_EQ(box("txtBrowsingMinutes")->text().toStdString(), "60");
}

TEST_F(MainWindowFixture, TypedKeysGoThroughTheRules)
{
    QLineEdit* hours = box("txtBrowsingHours");
    hours->setFocus();
    hours->selectAll();
    QTest::keyClick(hours, Qt::Key_Backspace);
    EXPECT_EQ(hours->text(), "0");
    hours->selectAll();
    QTest::keyClicks(hours, "-3");
    EXPECT_EQ(hours->text(), "0");

    QLineEdit* minutes = box("txtBrowsingMinutes");
    minutes->setFocus();
    minutes->end(false);
    QTest::keyClick(minutes, Qt::Key_0); // "100" is beyond the hour
    EXPECT_EQ(minutes->text(), "60");
}

// Runs `answer` on the Open dialog as soon as it is up, then returns once the click has ended.
void WithOpenDialog(QAbstractButton* loadFile, const std::function<void(QFileDialog&)>& answer)
{
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
        answered = true;
    });
    QTest::mouseClick(loadFile, Qt::LeftButton, {}, loadFile->rect().center());
    EXPECT_TRUE(answered);
}

TEST_F(MainWindowFixture, OpenDialogStoresTheChosenFileAndACancelKeepsIt)
{
    QTemporaryDir folder;
    const QString list = folder.filePath("sites.txt");
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("http://127.0.0.1/\n");
    file.close();
    auto* loadFile = main<QAbstractButton>("cmdUrlFile");

    WithOpenDialog(loadFile, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), QCoreApplication::applicationDirPath());
        EXPECT_EQ(dialog.nameFilters(), QStringList{"*.txt"});
        dialog.reject();
    });
    EXPECT_TRUE(m_window->urlFileName().isEmpty());
    EXPECT_EQ(box("txtUrlFile")->text(), "Using Default Web Sites Internal to Kestrova Program");

    WithOpenDialog(loadFile, [&](QFileDialog& dialog) {
        dialog.setDirectory(folder.path());
        dialog.selectFile(list);
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(m_window->urlFileName(), list);
    EXPECT_EQ(box("txtUrlFile")->text(), list);

    WithOpenDialog(loadFile, [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(m_window->urlFileName(), list);
    EXPECT_EQ(box("txtUrlFile")->text(), list);
}

TEST_F(MainWindowFixture, ButtonsAndTheFrameCloseAskForStartStopAndExit)
{
    QSignalSpy start(m_window, &MainWindow::startRequested);
    QSignalSpy stop(m_window, &MainWindow::stopRequested);
    QSignalSpy exit(m_window, &MainWindow::exitRequested);
    click(main<QAbstractButton>("cmdStart"));
    main("cmdStop")->setEnabled(true);
    click(main<QAbstractButton>("cmdStop"));
    click(main<QAbstractButton>("cmdExit"));
    EXPECT_EQ(start.count(), 1);
    EXPECT_EQ(stop.count(), 1);
    EXPECT_EQ(exit.count(), 1);

    m_window->close();
    EXPECT_EQ(exit.count(), 2);
    EXPECT_TRUE(m_window->isVisible()) << "closing is Exit, which ends the program; the window itself stays";
}

TEST_F(MainWindowFixture, ControlsReachEveryWindowByNameAndRefuseUnknownNames)
{
    Controls& controls = m_window->controls();
    EXPECT_EQ(controls.text("txtWebTime4"), "200");
    EXPECT_EQ(controls.text("txtCursorTime2"), "1");
    controls.setText("txtCurrentWebSite", "http://127.0.0.1/a");
    EXPECT_EQ(box("txtCurrentWebSite")->text(), "http://127.0.0.1/a");
    controls.setEnabled("cmdStop", true);
    controls.setEnabled("cmdStart", false);
    EXPECT_TRUE(main("cmdStop")->isEnabled());
    EXPECT_FALSE(main("cmdStart")->isEnabled());
    EXPECT_THROW(controls.text("txtNoSuchBox"), Failure);
    EXPECT_THROW(controls.check("txtBrowsingHours"), Failure);
}

} // namespace
} // namespace kestrova::ui::test
