#include "Fixture.h"

namespace kestrova::ui::test {
namespace {

struct AdvancedCase {
    const char* check;
    const char* opener;
    const char* box;
    const char* startText;
    const char* title;
};

TEST_F(MainWindowFixture, AdvancedWindowsHideOnDoneOrFrameCloseAndKeepTheirTexts)
{
    const AdvancedCase cases[] = {
        {"chkAdvancedTimingWeb", "cmdAdvancedTimingWeb", "txtWebTime3", "45", "Advanced Timing For WebSites"},
        {"chkAdvancedTimingCursor", "cmdAdvancedTimingCursor", "txtCursorTime3", "1", "Advanced Timing For Cursor Moves"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        click(check(c.check));
        click(main<QAbstractButton>(c.opener));
        QWidget* window = QApplication::activeWindow();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowTitle() == c.title)
                window = top;
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        EXPECT_TRUE(m_window->isVisible());
        auto* edit = in<QLineEdit>(window, c.box);
        EXPECT_EQ(edit->text(), c.startText);
        edit->setText("99");
        // An edit counts at once, while the window is still open.
        EXPECT_EQ(m_window->controls().text(c.box), "99");

        click(in<QAbstractButton>(window, c.opener)); // Done bears the opener's name
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(m_window->controls().text(c.box), "99");

        click(main<QAbstractButton>(c.opener));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(edit->text(), "99");
        click(main<QAbstractButton>(c.opener)); // pressed while shown: the same window
        EXPECT_EQ(in<QLineEdit>(window, c.box), edit);

        window->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(m_window->controls().text(c.box), "99");
    }
}

TEST_F(MainWindowFixture, BothAdvancedWindowsAndTheMainWindowOpenTogether)
{
    click(check("chkAdvancedTimingWeb"));
    click(check("chkAdvancedTimingCursor"));
    click(main<QAbstractButton>("cmdAdvancedTimingWeb"));
    click(main<QAbstractButton>("cmdAdvancedTimingCursor"));
    EXPECT_TRUE(m_window->advancedTimingWeb().isVisible());
    EXPECT_TRUE(m_window->advancedTimingCursor().isVisible());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_FALSE(m_window->advancedTimingWeb().isModal());

    m_services.closeWindow(SecondaryWindow::AdvancedTimingWeb);
    m_services.closeWindow(SecondaryWindow::AdvancedTimingCursor);
    m_services.closeWindow(SecondaryWindow::Help); // not open: nothing happens
    EXPECT_FALSE(m_window->advancedTimingWeb().isVisible());
    EXPECT_FALSE(m_window->advancedTimingCursor().isVisible());
    EXPECT_EQ(m_window->controls().text("txtWebTime1"), "30");
}

} // namespace
} // namespace kestrova::ui::test
