// The Settings window on its own, with the program's own parts behind it: the settings store, the
// kept browser's reading and keeping, and the autostart entry, all in the tests' settings folder.
#include "Fixture.h"
#include "app/Windows.h"
#include "platform/browser/BrowserArgs.h"
#include "platform/qt/Autostart.h"
#include "ui/Layout.h"
#include "ui/SettingsWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace kestrova::ui::test {
namespace {

std::filesystem::path Autostart() { return *AutostartFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

// Every test starts from no settings file and no autostart entry.
struct NothingKept {
    NothingKept()
    {
        QFile::remove(SettingsStore({}).fileName());
        std::filesystem::remove_all(Autostart());
    }
};

// As the program gives them, with the full-screen hold on at first as where a tray is present.
SettingsWindowParts ProgramParts(SettingsStore& store)
{
    SettingsWindowParts parts = app::SettingsWindowPartsFor(store);
    parts.fullScreenStartsOn = true;
    return parts;
}

class SettingsWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    template <typename T = QWidget>
    T* part(const char* name)
    {
        T* found = m_window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QCheckBox* check(const char* name) { return part<QCheckBox>(name); }
    QLineEdit* box(const char* name) { return part<QLineEdit>(name); }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); }
    // Types `text` over what the box holds, and leaves the box by Tab, as a person would.
    static void typeAndLeave(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QByteArray fileBytes() const
    {
        QFile in(m_store.fileName());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    static bool Marked(QLineEdit* box) { return box->palette().color(QPalette::Base) == kInvalidBackground; }
    static std::string EntryText()
    {
        std::ifstream in(AutostartEntryFile(Autostart()));
        return {std::istreambuf_iterator<char>(in), {}};
    }

    NothingKept m_nothingKept;
    SettingsStore m_store{{}};
    SettingsWindow m_window{m_store, ProgramParts(m_store)};
};

TEST_F(SettingsWindowFixture, EachSwitchIsKeptInTheFileAsItIsClicked)
{
    const struct {
        SettingsPage page;
        const char* name;
        SettingsKey key;
        bool startsOn; // with nothing kept
    } switches[] = {
        {SettingsPage::Reading, "chkBrowseLikeAPerson", SettingsKey::BrowseLikeAPerson, false},
        {SettingsPage::Holds, "chkPauseWhileUserActive", SettingsKey::PauseWhileUserActive, true},
        {SettingsPage::Holds, "chkPauseOnBattery", SettingsKey::PauseOnBattery, false},
        {SettingsPage::Holds, "chkPauseWhenFullScreen", SettingsKey::PauseWhenFullScreen, true},
        {SettingsPage::Desktop, "chkKeepScreenAwake", SettingsKey::KeepScreenAwake, true},
    };
    for (const auto& entry : switches) {
        m_window.showPage(entry.page);
        QCheckBox* button = check(entry.name);
        ASSERT_TRUE(button);
        const bool before = button->isChecked();
        EXPECT_EQ(before, entry.startsOn) << entry.name;
        for (const bool on : {!before, before}) {
            click(button);
            EXPECT_EQ(button->isChecked(), on) << entry.name;
            EXPECT_EQ(KeptOn(entry.key), on) << entry.name;
            EXPECT_TRUE(SettingsStore({}).isKept(entry.key)) << entry.name;
        }
    }
}

// A change that cannot be written is told in its switch's tooltip, and the tooltip says so no
// longer once a later change is written.
TEST_F(SettingsWindowFixture, ASwitchTellsAChangeNotWrittenOnlyUntilOneIsWritten)
{
    m_window.showPage(SettingsPage::Reading);
    QCheckBox* like = check("chkBrowseLikeAPerson");
    ASSERT_TRUE(like);
    // A file where the program's folder goes keeps any account, root too, from writing the file.
    const QString folder = QFileInfo(m_store.fileName()).absolutePath();
    const QString aside = folder + QStringLiteral(".aside");
    QDir().rename(folder, aside);
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    click(like);
    EXPECT_TRUE(like->isChecked());
    EXPECT_TRUE(like->toolTip().contains(QLatin1String("cannot write the settings file"))) << like->toolTip().toStdString();

    ASSERT_TRUE(QFile::remove(folder));
    QDir().rename(aside, folder);
    click(like);
    EXPECT_FALSE(like->isChecked());
    EXPECT_FALSE(KeptOn(SettingsKey::BrowseLikeAPerson));
    EXPECT_TRUE(like->toolTip().isEmpty()) << like->toolTip().toStdString();
}

TEST_F(SettingsWindowFixture, ASwitchEnablesWhatItRulesAndTheSecondsAreKeptWhenUsable)
{
    m_window.showPage(SettingsPage::Reading);
    QLineEdit* seconds = box("txtSecondsOnAPage");
    ASSERT_TRUE(seconds);
    EXPECT_FALSE(seconds->isEnabled());
    click(check("chkBrowseLikeAPerson"));
    EXPECT_TRUE(seconds->isEnabled());
    typeAndLeave(seconds, QStringLiteral("35"));
    EXPECT_EQ(KeptText(SettingsKey::SecondsOnAPage), QStringLiteral("35"));
    typeAndLeave(seconds, QStringLiteral("35x"));
    EXPECT_TRUE(Marked(seconds));
    EXPECT_EQ(KeptText(SettingsKey::SecondsOnAPage), QStringLiteral("35"));
    click(check("chkBrowseLikeAPerson"));
    EXPECT_FALSE(seconds->isEnabled());

    m_window.showPage(SettingsPage::Desktop);
    QCheckBox* startRun = check("chkStartRunWithSession");
    ASSERT_TRUE(startRun);
    EXPECT_FALSE(startRun->isEnabled());
    click(check("chkStartWithSession"));
    EXPECT_TRUE(startRun->isEnabled());
    click(check("chkStartWithSession"));
    EXPECT_FALSE(startRun->isEnabled());
}

TEST_F(SettingsWindowFixture, StartingWithTheSessionWritesAndRemovesTheEntryAndAFailureIsShownWithTheSwitchPutBack)
{
    m_window.showPage(SettingsPage::Desktop);
    QCheckBox* start = check("chkStartWithSession");
    QCheckBox* startRun = check("chkStartRunWithSession");
    ASSERT_TRUE(start && startRun);
    EXPECT_FALSE(start->isChecked());
    click(start);
    EXPECT_TRUE(StartsWithSession());
    EXPECT_TRUE(KeptOn(SettingsKey::StartWithSession));
    EXPECT_EQ(EntryText().find(" --start"), std::string::npos);
    click(startRun);
    EXPECT_NE(EntryText().find(" --start"), std::string::npos);
    EXPECT_TRUE(KeptOn(SettingsKey::StartRunWithSession));
    click(start);
    EXPECT_FALSE(StartsWithSession());
    EXPECT_FALSE(KeptOn(SettingsKey::StartWithSession));
    EXPECT_FALSE(start->isChecked());

    // A file where the folder should be: no entry can be written there, by any account.
    std::filesystem::remove_all(Autostart());
    std::ofstream(Autostart()) << "in the way\n";
    click(start);
    EXPECT_FALSE(start->isChecked());
    EXPECT_FALSE(startRun->isEnabled());
    EXPECT_FALSE(KeptOn(SettingsKey::StartWithSession));
    auto* problem = part<QLabel>("lblSessionProblem");
    EXPECT_TRUE(problem->isVisible());
    EXPECT_FALSE(problem->text().isEmpty());
    std::filesystem::remove(Autostart());
    click(start);
    EXPECT_TRUE(start->isChecked());
    EXPECT_FALSE(problem->isVisible());
}

TEST_F(SettingsWindowFixture, AScheduleIsKeptInItsCanonicalTextAndABadOneIsMarkedAndNotKept)
{
    m_window.showPage(SettingsPage::Holds);
    QCheckBox* keep = check("chkKeepActiveHours");
    QLineEdit* schedule = box("txtActiveHours");
    auto* wrong = part<QLabel>("lblActiveHoursWrong");
    ASSERT_TRUE(keep && schedule && wrong);
    // With an empty box the switch cannot go on: it would hold every run for good.
    click(keep);
    EXPECT_FALSE(keep->isChecked());
    EXPECT_FALSE(KeptOn(SettingsKey::KeepActiveHours));
    EXPECT_TRUE(wrong->isVisible());

    typeAndLeave(schedule, QStringLiteral("sat 22:00-2:00 ; mon-fri 8:30-12:00"));
    EXPECT_FALSE(wrong->isVisible());
    EXPECT_EQ(KeptText(SettingsKey::ActiveHours), QStringLiteral("Mon-Fri 08:30-12:00; Sat 22:00-02:00"));
    EXPECT_EQ(schedule->text(), QStringLiteral("Mon-Fri 08:30-12:00; Sat 22:00-02:00"));
    click(keep);
    EXPECT_TRUE(KeptOn(SettingsKey::KeepActiveHours));

    const QByteArray before = fileBytes();
    for (const char* bad : {"Mon 25:00-26:00", "Mon-Fri 09:00-09:00", "Someday 10:00-11:00", ""}) {
        typeAndLeave(schedule, QString::fromUtf8(bad));
        EXPECT_TRUE(Marked(schedule)) << bad;
        EXPECT_TRUE(wrong->isVisible()) << bad;
        EXPECT_TRUE(wrong->text().startsWith(QLatin1String("Active hours: "))) << wrong->text().toStdString();
        EXPECT_EQ(fileBytes(), before) << bad;
    }
    // The switch goes off whatever the box holds.
    click(keep);
    EXPECT_FALSE(KeptOn(SettingsKey::KeepActiveHours));
    EXPECT_EQ(KeptText(SettingsKey::ActiveHours), QStringLiteral("Mon-Fri 08:30-12:00; Sat 22:00-02:00"));
}

TEST_F(SettingsWindowFixture, AServerIsKeptAsItsBoxIsLeftAndABadURLIsMarkedAndNotKept)
{
    m_window.showPage(SettingsPage::Browser);
    QLineEdit* url = box("txtWebDriverUrl");
    ASSERT_TRUE(url);
    EXPECT_FALSE(url->isEnabled());
    click(part<QRadioButton>("optWebDriver"));
    EXPECT_TRUE(url->hasFocus());
    EXPECT_TRUE(KeptText(SettingsKey::WebDriverServer).isEmpty());
    const QByteArray before = fileBytes();
    for (const char* bad : {"grid.example:4444", "ftp://grid.example"}) {
        typeAndLeave(url, QString::fromUtf8(bad));
        EXPECT_TRUE(Marked(url)) << bad;
        EXPECT_TRUE(part<QLabel>("lblBrowserProblem")->text().startsWith(QLatin1String("The server URL ")));
        EXPECT_EQ(fileBytes(), before) << bad;
    }
    typeAndLeave(url, QStringLiteral("http://ann:s3cret@grid.example:4444"));
    EXPECT_FALSE(Marked(url));
    EXPECT_EQ(KeptText(SettingsKey::WebDriverServer), QStringLiteral("http://ann:s3cret@grid.example:4444"));
    EXPECT_EQ(url->text(), QStringLiteral("http://***@grid.example:4444"));
    EXPECT_TRUE(part<QLabel>("lblKeptBrowser")->text().contains(QLatin1String("Chrome on http://grid.example:4444")));
    click(part<QRadioButton>("optLocalBrowser"));
    EXPECT_TRUE(KeptText(SettingsKey::WebDriverServer).isEmpty());

    // The switches a browser may be given are all listed.
    auto* switches = part<QListWidget>("lstBrowserSwitches");
    ASSERT_TRUE(switches);
    EXPECT_EQ(switches->count(), static_cast<int>(AllowedBrowserSwitches().size()));
    EXPECT_FALSE(switches->findItems(QStringLiteral("--window-size="), Qt::MatchStartsWith).isEmpty());
}

// Escape closes the window with the focus still in a box: what it holds is kept all the same.
TEST_F(SettingsWindowFixture, ATextStillBeingTypedIsKeptAsTheWindowCloses)
{
    const struct {
        SettingsPage page;
        const char* name;
        const char* typed;
        SettingsKey key;
        const char* kept;
    } boxes[] = {
        {SettingsPage::Holds, "txtActiveHours", "mon 8:00-9:00", SettingsKey::ActiveHours, "Mon 08:00-09:00"},
        {SettingsPage::Browser, "txtWebDriverUrl", "http://grid.example:4444", SettingsKey::WebDriverServer,
         "http://grid.example:4444"},
    };
    ASSERT_FALSE(m_store.set(SettingsKey::WebDriverServer, QStringLiteral("http://old.example:4444")));
    for (const auto& entry : boxes) {
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_window.showPage(entry.page);
        QLineEdit* typing = box(entry.name);
        ASSERT_TRUE(typing && typing->isEnabled()) << entry.name;
        typing->setFocus();
        typing->selectAll();
        QTest::keyClicks(typing, QString::fromUtf8(entry.typed));
        QTest::keyClick(typing, Qt::Key_Escape);
        EXPECT_FALSE(m_window.isVisible()) << entry.name;
        EXPECT_EQ(KeptText(entry.key), QString::fromUtf8(entry.kept)) << entry.name;
    }
}

TEST_F(SettingsWindowFixture, AChangeMadeElsewhereIsShown)
{
    const std::pair<const char*, SettingsKey> switches[] = {{"chkPauseOnBattery", SettingsKey::PauseOnBattery},
                                                            {"chkKeepScreenAwake", SettingsKey::KeepScreenAwake},
                                                            {"chkBrowseLikeAPerson", SettingsKey::BrowseLikeAPerson}};
    for (const auto& [name, key] : switches) {
        const bool on = !check(name)->isChecked();
        ASSERT_FALSE(m_store.set(key, on));
        EXPECT_EQ(check(name)->isChecked(), on) << name;
    }
    ASSERT_FALSE(m_store.set({{SettingsKey::KeepActiveHours, true}, {SettingsKey::ActiveHours, QStringLiteral("Mon 08:00-09:00")}}));
    EXPECT_TRUE(check("chkKeepActiveHours")->isChecked());
    EXPECT_EQ(box("txtActiveHours")->text(), QStringLiteral("Mon 08:00-09:00"));
    ASSERT_FALSE(m_store.set(SettingsKey::SecondsOnAPage, QStringLiteral("42")));
    EXPECT_EQ(box("txtSecondsOnAPage")->text(), QStringLiteral("42"));
    ASSERT_FALSE(m_store.set(SettingsKey::WebDriverServer, QStringLiteral("http://grid.example:4444")));
    EXPECT_TRUE(part<QRadioButton>("optWebDriver")->isChecked());
    EXPECT_EQ(box("txtWebDriverUrl")->text(), QStringLiteral("http://grid.example:4444"));
}

TEST_F(SettingsWindowFixture, TabReachesEveryControlOfEachPageAndTheArrowKeysChangePage)
{
    // Every control on, so that none is left out for being disabled.
    for (const SettingsKey key : {SettingsKey::BrowseLikeAPerson, SettingsKey::StartWithSession})
        ASSERT_FALSE(m_store.set(key, true));
    m_window.showPage(SettingsPage::Desktop);
    click(check("chkStartWithSession"));
    ASSERT_TRUE(check("chkStartRunWithSession")->isEnabled());
    m_window.showPage(SettingsPage::Browser);
    click(part<QRadioButton>("optWebDriver"));

    auto* pages = part<QListWidget>("lstPages");
    auto* stack = part<QStackedWidget>("stkPages");
    ASSERT_TRUE(pages && stack);
    for (int page = 0; page < stack->count(); ++page) {
        m_window.showPage(static_cast<SettingsPage>(page));
        pages->setFocus();
        std::set<QWidget*> reached;
        for (int press = 0; press < 40 && (press == 0 || QApplication::focusWidget() != pages); ++press) {
            reached.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), pages) << "page " << page << ": Tab does not come round";
        QList<QWidget*> controls = stack->widget(page)->findChildren<QWidget*>();
        controls.push_back(part<QPushButton>("cmdClose"));
        for (QWidget* control : controls) {
            if (control->focusPolicy() & Qt::TabFocus && control->isVisible() && control->isEnabled()
                && control->focusProxy() == nullptr) {
                EXPECT_TRUE(reached.count(control)) << "page " << page << ": " << control->objectName().toStdString();
                EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
                EXPECT_FALSE(control->objectName().isEmpty()) << control->metaObject()->className();
            }
        }
        // No two Alt-keys alike among what the page shows.
        std::map<QChar, QString> keys;
        for (QWidget* control : controls) {
            QString text;
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                text = button->text();
            else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy())
                text = label->text();
            const auto at = text.indexOf(QLatin1Char('&'));
            if (!control->isVisible() || at < 0 || at + 1 >= text.size())
                continue;
            const auto [was, added] = keys.emplace(text[at + 1].toLower(), text);
            EXPECT_TRUE(added) << "page " << page << ": " << text.toStdString() << " and " << was->second.toStdString();
        }
    }

    m_window.showPage(SettingsPage::Reading);
    pages->setFocus();
    QTest::keyClick(pages, Qt::Key_Down);
    EXPECT_EQ(m_window.page(), SettingsPage::Holds);
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("pageHolds"));
    QTest::keyClick(pages, Qt::Key_End);
    EXPECT_EQ(m_window.page(), SettingsPage::Desktop);
    QTest::keyClick(pages, Qt::Key_Up);
    EXPECT_EQ(m_window.page(), SettingsPage::Browser);
}

TEST_F(SettingsWindowFixture, EachPageIsDrawnIntoTheArtifacts)
{
    const QDir artifacts(QStringLiteral(KESTROVA_ARTIFACT_DIR));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    const char* files[] = {"settings-reading.png", "settings-holds.png", "settings-browser.png", "settings-desktop.png"};
    for (int page = 0; page < 4; ++page) {
        m_window.showPage(static_cast<SettingsPage>(page));
        QTest::qWait(50);
        const QPixmap shot = m_window.screen()->grabWindow(m_window.winId());
        EXPECT_EQ(shot.size(), m_window.size());
        EXPECT_TRUE(shot.save(artifacts.filePath(QString::fromLatin1(files[page])))) << files[page];
    }
    // What is wrong, under the box or the switch it is about.
    m_window.showPage(SettingsPage::Holds);
    typeAndLeave(box("txtActiveHours"), QStringLiteral("Someday 10:00-11:00"));
    m_window.showPage(SettingsPage::Desktop);
    std::ofstream(Autostart()) << "in the way\n";
    click(check("chkStartWithSession"));
    for (const auto& [page, file] : {std::pair(SettingsPage::Holds, "settings-holds-wrong.png"),
                                     std::pair(SettingsPage::Desktop, "settings-desktop-wrong.png")}) {
        m_window.showPage(page);
        QTest::qWait(50);
        EXPECT_TRUE(m_window.screen()->grabWindow(m_window.winId()).save(artifacts.filePath(QString::fromLatin1(file))));
    }
}

} // namespace
} // namespace kestrova::ui::test
