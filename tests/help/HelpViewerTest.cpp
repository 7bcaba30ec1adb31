// The help window on a real X server.
#include "HelpPlacement.h"
#include "HelpViewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

namespace kestrova::ui::help {
namespace {

// The ASSERT leaves only this function, so a test goes on after a failed write, with the failure
// recorded. The file is closed on return, so its bytes are there for the viewer to read.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Lets the window system deliver what the test caused, including deferred deletions.
void Settle()
{
    // Handling one event can post another, hence several rounds. processEvents() called outside an
    // event loop leaves deferred deletions waiting, so they are sent explicitly; without that a
    // closed window would not be freed here.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Gives each test a folder of its own with two tiny documents and a viewer that reads from it.
// q3.hlp is left out, so that a test can ask for a missing document.
class HelpViewerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        WriteFile(m_folder.filePath("q1.hlp"), R"({\rtf1 {\b Web sites}\par Sites text\par})");
        WriteFile(m_folder.filePath("q2.hlp"), R"({\rtf1 {\b Cursor}\par Cursor text\par})");
    }
    // helpWindowsShown() counts over the whole application, so a window left open here would be
    // counted in the next test.
    void TearDown() override
    {
        viewer.close();
        Settle();
    }

    // Goes by object name among the visible top-level widgets, so it would also find a second help
    // window that `viewer` no longer knows of.
    int helpWindowsShown() const
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += widget->objectName() == "frmHelp" && widget->isVisible() ? 1 : 0;
        return count;
    }

    // Must stay before `viewer`, whose initializer takes the path of this folder.
    QTemporaryDir m_folder;
    HelpViewer viewer{m_folder.path()};
};

TEST_F(HelpViewerTest, FirstOpenLoadsAModelessWindowOfTheDesignedSize)
{
    EXPECT_EQ(viewer.window(), nullptr);
    viewer.open("q1.hlp", "WebSites Help");
    QWidget* const window = viewer.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmHelp");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_EQ(window->windowTitle(), "WebSites Help");
    EXPECT_EQ(window->size(), QSize(667, 532));
    QTextBrowser* const box = window->findChild<QTextBrowser*>("rtfHelp");
    ASSERT_EQ(box, viewer.box());
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->toPlainText(), "Web sites\nSites text\n");
    // The margin is 200 twips at 15 twips a pixel. The width is 667 * 15 - 400 = 9605 twips, or
    // 640 whole pixels; the height is 532 * 15 - 400 = 7580 twips, or 505.
    EXPECT_EQ(box->geometry(), QRect(13, 13, 640, 505));
}

TEST_F(HelpViewerTest, OpeningAgainReplacesDocumentAndCaptionInTheSameWindow)
{
    viewer.open("q1.hlp", "WebSites Help");
    QWidget* const first = viewer.window();
    viewer.open("q2.hlp", "Cursor Moves Help");
    Settle();
    EXPECT_EQ(viewer.window(), first);
    EXPECT_EQ(helpWindowsShown(), 1);
    EXPECT_EQ(first->windowTitle(), "Cursor Moves Help");
    EXPECT_EQ(viewer.box()->toPlainText(), "Cursor\nCursor text\n");
}

TEST_F(HelpViewerTest, KeepsTheMarginOnEverySideAtEverySizeAndNeverGoesNegative)
{
    viewer.open("q1.hlp", "WebSites Help");
    QWidget* const window = viewer.window();
    // 27 pixels are 405 twips, just above the 400 that both margins take, and so the smallest
    // square that still has its margins checked.
    const QSize sizes[] = {{1000, 800}, {400, 300}, {667, 532}, {27, 27}, {20, 5}, {1, 1}};
    for (const QSize size : sizes) {
        window->resize(size);
        Settle();
        // The window system may refuse or change a size, and the margins would then be measured
        // against the wrong one.
        ASSERT_EQ(window->size(), size) << "the window system did not take the size";
        const QRect box = viewer.box()->geometry();
        EXPECT_GE(box.width(), 0);
        EXPECT_GE(box.height(), 0);
        EXPECT_EQ(box.topLeft(), QPoint(13, 13)) << size.width() << "x" << size.height();
        // Only the width chooses the branch, so a size added to the table must have both sides
        // above the two margins or both below. 27 gives 405 > 400; 20 gives 300, and the box must
        // then be empty.
        if (size.width() * kTwipsPerPixel > 2 * kHelpMarginTwips) {
            // 200 twips are 13.3 pixels: each margin is within half a pixel of that.
            const int right = size.width() - box.right() - 1;
            // QRect's right() and bottom() are the last pixel inside, hence the - 1. At a width of
            // 667, right() is 13 + 640 - 1 = 652, which leaves 14 pixels, or 210 twips: 10 away
            // from 200 and within the 15 allowed.
            const int bottom = size.height() - box.bottom() - 1;
            EXPECT_NEAR(right * kTwipsPerPixel, kHelpMarginTwips, 15) << size.width();
            EXPECT_NEAR(bottom * kTwipsPerPixel, kHelpMarginTwips, 15) << size.height();
        } else {
            EXPECT_EQ(box.size(), QSize(0, 0));
        }
    }
}

TEST_F(HelpViewerTest, AMissingDocumentIsNamedWithItsFolderUnderTheButtonsCaption)
{
    viewer.open("q3.hlp", "General Settings Help");
    ASSERT_NE(viewer.window(), nullptr);
    EXPECT_TRUE(viewer.window()->isVisible());
    EXPECT_EQ(viewer.window()->windowTitle(), "General Settings Help");
    EXPECT_EQ(viewer.box()->toPlainText(),
              QString("The help document \"q3.hlp\" was not found in the folder \"%1\".").arg(m_folder.path()));


    // What lies under a document's name but cannot be shown as one is named too, and nothing blocks.
    const QDir folder(m_folder.path());
    // Three things that open() must not take for a document: a folder, a link to a device that
    // never comes to an end, and a file one byte over 4 MiB. Reading the device to its end would
    // hang the test.
    ASSERT_TRUE(folder.mkdir("Descrip.hlp"));
    ASSERT_TRUE(QFile::link("/dev/zero", folder.filePath("zero.hlp")));
    WriteFile(folder.filePath("big.hlp"), QByteArray(4 * 1024 * 1024 + 1, 'x'));
    const std::pair<const char*, const char*> unreadable[] = {
        {"Descrip.hlp", "could not be read"}, {"zero.hlp", "could not be read"}, {"big.hlp", "is too large to show"}};
    // The same window serves all three, so each message must replace the one before it.
    for (const auto& [name, reason] : unreadable) {
        viewer.open(name, "WebSites Help");
        EXPECT_EQ(viewer.box()->toPlainText(),
                  QString("The help document \"%1\" in the folder \"%2\" %3.").arg(name, m_folder.path(), reason));
        EXPECT_EQ(viewer.window()->windowTitle(), "WebSites Help");
    }
}

TEST_F(HelpViewerTest, TheCloseBoxUnloadsTheWindowAndTheNextOpenLoadsItAfresh)
{
    viewer.close(); // not loaded: nothing happens
    viewer.open("q1.hlp", "WebSites Help");
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // deletion, where a plain pointer would dangle.
    QPointer<QWidget> first = viewer.window();
    first->resize(900, 700);
    Settle();

    first->close();
    // The viewer must forget the window as soon as it closes, while the object itself may live on
    // until its deferred deletion is handled in Settle().
    EXPECT_EQ(viewer.window(), nullptr);
    EXPECT_EQ(viewer.box(), nullptr);
    Settle();
    EXPECT_TRUE(first.isNull()) << "an unloaded window is freed";

    viewer.open("q2.hlp", "Cursor Moves Help");
    ASSERT_NE(viewer.window(), nullptr);
    // The designed size again, not the 900 x 700 the first window was given.
    EXPECT_EQ(viewer.window()->size(), QSize(667, 532));
    EXPECT_EQ(viewer.window()->windowTitle(), "Cursor Moves Help");
    EXPECT_EQ(helpWindowsShown(), 1);
}

// Stands in for the desktop's browser and keeps the addresses in the order they come.
// QDesktopServices calls the slot by its name, which needs Q_OBJECT, and a Q_OBJECT class in a
// .cpp file needs the .moc include at the end.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

TEST_F(HelpViewerTest, LinksOpenInTheUsersBrowserButNothingLocalRuns)
{
    LinkCatcher catcher;
    // "file" and "javascript" are caught too, so that a link wrongly let through shows up in
    // `opened` and does not reach the desktop.
    for (const char* scheme : {"https", "http", "file", "javascript"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    viewer.open("q1.hlp", "WebSites Help");
    // Emitting the signal takes the place of a click, so the links need not be in the document.
    for (const char* link : {"https://example.org/", "file:///etc/passwd", "javascript:alert(1)", "http://a.test/"})
        emit viewer.box()->anchorClicked(QUrl(link));
    // The handlers hold for the whole application and point at `catcher`, so they must go before
    // it does.
    for (const char* scheme : {"https", "http", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl("https://example.org/"), QUrl("http://a.test/")}));
}

// `heading` need only be part of the first paragraph; `artifact` is the picture's file name.
struct Document {
    const char* file;
    const char* caption;
    const char* heading;
    const char* artifact;
};

// Each shipped document in the window as the user sees it; the pictures are kept for a look.
TEST(HelpViewerDocuments, ShowsEachShippedDocumentUnderItsButtonsCaption)
{
    const Document documents[] = {
        {"q1.hlp", "WebSites Help", "Web Sites", "help-q1.png"},
        {"q2.hlp", "Cursor Moves Help", "Cursor Moves", "help-q2.png"},
        {"q3.hlp", "General Settings Help", "General Settings", "help-q3.png"},
        {"Descrip.hlp", "WebSites Help", "Kestrova", "help-descrip.png"},
    };
    HelpViewer viewer(QStringLiteral(KESTROVA_HELP_SOURCE_DIR));
    const QDir artifacts(QStringLiteral(KESTROVA_ARTIFACT_DIR));
    ASSERT_TRUE(artifacts.mkpath("."));
    for (const Document& document : documents) {
        viewer.open(document.file, document.caption);
        QWidget* const window = viewer.window();
        ASSERT_NE(window, nullptr);
        // grabWindow() copies what is on the screen, so the window must be exposed and painted
        // before the picture is taken.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        Settle();
        EXPECT_EQ(window->windowTitle(), document.caption);
        EXPECT_TRUE(viewer.box()->document()->firstBlock().text().contains(document.heading)) << document.file;

        const QPixmap shot = window->screen()->grabWindow(window->winId());
        EXPECT_EQ(shot.size(), window->size());
        EXPECT_TRUE(shot.save(artifacts.filePath(document.artifact))) << document.artifact;
    }
    viewer.close();
    Settle();
}

} // namespace
} // namespace kestrova::ui::help

#include "HelpViewerTest.moc"
