// The views of a run, told by a real engine on fakes: the current-site box and the tray's figures.
#include "Fixture.h"
#include "run/EngineFixture.h"
#include "ui/Layout.h"
#include "ui/TrayStatus.h"

namespace kestrova::ui::test {
namespace {

using Rig = kestrova::test::EngineRig;

TEST_F(MainWindowFixture, CurrentSiteBoxShowsTheListsFirstAddressAtStartThenEachPageShown)
{
    Rig rig;
    rig.engine.AddObserver(m_window->currentSite());
    rig.engine.Start();
    EXPECT_EQ(box("txtCurrentWebSite")->text().toStdString(), rig.engine.Sites().UrlList(0));
    rig.runTo(1.5);
    ASSERT_EQ(rig.navigations(), 1);
    EXPECT_EQ("navigate " + box("txtCurrentWebSite")->text().toStdString(), rig.browser.calls.back());
}

TEST_F(MainWindowFixture, CurrentSiteBoxIsMarkedWhileTheBrowsersServerCannotBeReached)
{
    Rig rig;
    rig.engine.AddObserver(m_window->currentSite());
    bool reachable = false;
    rig.browser.onCall = [&reachable, recordTime = rig.browser.onCall](const std::string& call) {
        recordTime(call);
        if (!reachable && call.rfind("navigate", 0) == 0)
            throw NoResponse("POST http://grid:4444/session/1/url: Couldn't connect to server", false);
    };
    QLineEdit* site = box("txtCurrentWebSite");
    rig.engine.Start();
    rig.runTo(1.5);
    EXPECT_EQ(site->text(), "Chromium cannot be reached: POST http://grid:4444/session/1/url: Couldn't connect to server");
    EXPECT_EQ(site->palette().color(QPalette::Base), kInvalidBackground);
    EXPECT_EQ(site->toolTip(), site->text());

    reachable = true;
    rig.runTo(15);
    ASSERT_EQ(rig.navigations(), 1);
    EXPECT_EQ("navigate " + site->text().toStdString(), rig.browser.calls.back());
    EXPECT_NE(site->palette().color(QPalette::Base), kInvalidBackground);
    EXPECT_TRUE(site->toolTip().isEmpty());
}

TEST(TrayFiguresTest, KeepWhatTheRunTellsAndCountDownAgainstTheStampOfNow)
{
    using State = TrayStatus::State;
    Rig rig;
    rig.controls.setText("txtTimeIntervalWeb", "1000");
    rig.controls.setText("txtTimeIntervalCursor", "1");
    rig.at(4.0, [&] { rig.activity.touch(); });
    TrayFigures figures;
    rig.engine.AddObserver(figures);
    const auto shownAt = [&](double seconds) {
        rig.runTo(seconds);
        return figures.at(rig.engine.CurrentStamp());
    };
    EXPECT_EQ(shownAt(0), TrayStatus{});
    rig.engine.Start();
    EXPECT_EQ(shownAt(0), (TrayStatus{State::Running, 60, 1, 3, 0, 0}));
    // A page at 1.5 s sets the next 1000 s on, a move at 3.5 s the next 1 s on: each due stamp is
    // one short of when its event comes.
    EXPECT_EQ(shownAt(3.6), (TrayStatus{State::Running, 56, 997, 0, 1, 1}));
    // The move due at 4.5 s waits for the person until 7.0 s.
    EXPECT_EQ(shownAt(6.0), (TrayStatus{State::Paused, 54, 995, -2, 1, 1}));
    EXPECT_EQ(shownAt(7.1), (TrayStatus{State::Running, 53, 994, 0, 1, 2}));
    rig.engine.Stop();
    EXPECT_EQ(shownAt(8), TrayStatus{});
}

TEST(TrayFiguresTest, ANoteLastsAsLongAsItsRunAndAnEarlierRunsPageIsNotCounted)
{
    TrayFigures figures;
    figures.runStarted({60, 1, 3}, "http://127.0.0.1/");
    figures.noteMade("the run uses the first 500");
    figures.pageShown({"http://127.0.0.1/a", PageSource::List, false});
    EXPECT_EQ(figures.at(0), (TrayStatus{TrayStatus::State::Running, 60, 1, 3, 0, 0, "the run uses the first 500"}));
    figures.runStarted({60, 1, 3}, "http://127.0.0.1/");
    EXPECT_EQ(figures.at(0).note, "");
}

TEST(TrayFiguresTest, PagesReachedByALinkAreCountedApartFromThoseOfTheList)
{
    TrayFigures figures;
    figures.runStarted({60, 1, 3}, "http://127.0.0.1/");
    figures.pageShown({"http://127.0.0.1/", PageSource::List, true});
    figures.pageShown({"http://127.0.0.1/a", PageSource::Link, true});
    figures.pageShown({"http://127.0.0.1/b", PageSource::Link, true});
    EXPECT_EQ(figures.at(0).pages, 1);
    EXPECT_EQ(figures.at(0).linkPages, 2);
    figures.runStarted({60, 1, 3}, "http://127.0.0.1/");
    EXPECT_EQ(figures.at(0).linkPages, 0);
}

TEST(TrayFiguresTest, AHoldShowsTheRunPausedUntilItLetsGoOrTheRunEnds)
{
    using State = TrayStatus::State;
    TrayFigures figures;
    figures.runStarted({60, 1, 3}, "http://127.0.0.1/");
    figures.holdChanged("on battery");
    EXPECT_EQ(figures.at(0), (TrayStatus{State::Paused, 60, 1, 3, 0, 0, {}, {}, 0, "on battery"}));
    figures.holdChanged("");
    EXPECT_EQ(figures.at(0), (TrayStatus{State::Running, 60, 1, 3, 0, 0}));
    figures.holdChanged("on battery");
    figures.runStarted({60, 1, 3}, "http://127.0.0.1/"); // the next run is told afresh
    EXPECT_EQ(figures.at(0), (TrayStatus{State::Running, 60, 1, 3, 0, 0}));
}

} // namespace
} // namespace kestrova::ui::test
