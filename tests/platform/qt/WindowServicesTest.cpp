/*
 * Calls the window services and checks what they do to the main window and the event loop. The
 * message box and program end tests queue a zero timer first, since its callback has to act from
 * inside a running event loop while the test itself waits.
 */
#include "tests/ui/Fixture.h"

#include <QMessageBox>
#include <QTimer>

namespace kestrova::ui::test {
namespace {

// The services act on the main window: messages are its children, restoring acts on it.
using WindowServicesTest = MainWindowFixture;

TEST_F(WindowServicesTest, MessageBoxShowsLinesWithOneOkButtonAndNoIcon)
{
    bool seen = false;
    // The click at the end closes the box and lets the waiting call below return. The "\r\n" pairs
    // passed in are expected as plain "\n".
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->text(), "Chromium Turned Off\n\nRestart Kestrova Program");
        EXPECT_EQ(box->windowTitle(), "Chromium Turned Off");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButton(box->buttons().front()), QMessageBox::Ok);
        EXPECT_EQ(box->parentWidget(), m_window);
        box->buttons().front()->click();
    });
    m_services.messageBox("Chromium Turned Off\r\n\r\nRestart Kestrova Program", "Chromium Turned Off");
    EXPECT_TRUE(seen);
}

TEST_F(WindowServicesTest, RestoringTheMainWindowUndoesAMinimize)
{
    m_window->showMinimized();
    QApplication::processEvents();
    m_services.restoreMainWindow();
    EXPECT_FALSE(m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(WindowServicesTest, EndingTheProgramHidesEveryWindowAndLeavesTheEventLoop)
{
    int status = -1;
    // Left to a timer because an exit asked for before exec() has no effect. The fallback's 7
    // cannot be mistaken for the expected 0.
    QTimer::singleShot(0, [&] { m_services.endProgram(); });
    QTimer::singleShot(5000, [&] { QCoreApplication::exit(7); }); // should it not leave
    status = QCoreApplication::exec();
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(m_window->isVisible());
}

} // namespace
} // namespace kestrova::ui::test
