#include "Fixture.h"

#include <QDir>
#include <QGroupBox>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <string>

namespace kestrova::ui::test {
namespace {

std::string NameOf(const QWidget* widget)
{
    const QRect at = widget->geometry();
    return QStringLiteral("%1 (%2,%3 %4x%5)")
        .arg(widget->objectName())
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height())
        .toStdString();
}

// Where a frame's controls may go: inside its border and below its title, as the style draws them.
QRect FrameContents(const QGroupBox& frame)
{
    QStyleOptionGroupBox look;
    look.initFrom(&frame);
    look.text = frame.title();
    look.textAlignment = frame.alignment();
    look.lineWidth = 1;
    look.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect contents = frame.style()->subControlRect(QStyle::CC_GroupBox, &look, QStyle::SC_GroupBoxContents, &frame);
    const QRect title = frame.style()->subControlRect(QStyle::CC_GroupBox, &look, QStyle::SC_GroupBoxLabel, &frame);
    EXPECT_GE(contents.top(), title.bottom()) << NameOf(&frame);
    return contents;
}

// No visible control overlaps a sibling, and every one in a frame lies clear of its border and title.
void ExpectClearLayout(QWidget& window, const char* state)
{
    std::vector<QWidget*> parents{&window};
    for (QGroupBox* frame : window.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        parents.push_back(frame);
    for (QWidget* parent : parents) {
        std::vector<QWidget*> shown;
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                shown.push_back(child);
        ASSERT_GT(shown.size(), 2u) << NameOf(parent);
        const QRect room = parent == &window ? window.rect() : FrameContents(*static_cast<QGroupBox*>(parent));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(room.contains(shown[i]->geometry()))
                << state << ": " << NameOf(shown[i]) << " crosses the edge or the title of " << NameOf(parent)
                << ", whose room is " << room.y() << " to " << room.bottom();
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << state << ": " << NameOf(shown[i]) << " overlaps " << NameOf(shown[j]);
        }
    }
}

// The window as it starts, and with every switch that shows a control of its own turned on; each
// picture is kept for a look.
TEST_F(MainWindowFixture, NoControlOverlapsAnotherOrAFramesBorderOrTitle)
{
    const QDir artifacts(QStringLiteral(KESTROVA_ARTIFACT_DIR));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    ExpectClearLayout(*m_window, "at start");
    EXPECT_TRUE(m_window->grab().save(artifacts.filePath(QStringLiteral("main-window.png"))));

    for (const char* name : {"chkAdvancedTimingWeb", "chkAdvancedTimingCursor", "ChkConfineCursorMoves"})
        click(check(name));
    ASSERT_TRUE(box("txtConfineCursorMoves")->isVisible());
    ExpectClearLayout(*m_window, "every switch on");
    EXPECT_TRUE(m_window->grab().save(artifacts.filePath(QStringLiteral("main-window-switches-on.png"))));
}

// The switches the window gained, and its one way to the Settings window, read whole where they sit.
TEST_F(MainWindowFixture, TheKeptSwitchesAndTheSettingsButtonSitInTheirFramesCaptionsWhole)
{
    const struct {
        const char* name;
        const char* caption;
        const char* frame;
    } added[] = {
        {"chkPauseWhileUsed", "Pause while I use the computer", "frmWeb"},
        {"chkLikeAPerson", "Browse like a person", "frmWeb"},
        {"cmdSettings", "Settings\u2026", "frmGeneral"},
    };
    for (const auto& a : added) {
        auto* control = main<QAbstractButton>(a.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->text(), QString::fromUtf8(a.caption));
        EXPECT_EQ(control->parentWidget(), main(a.frame)) << a.name;
        // One line: the indicator's room and a margin besides the caption for a check box.
        const int room = qobject_cast<QCheckBox*>(control) ? control->width() - 20 : control->width() - 4;
        EXPECT_LE(control->fontMetrics().horizontalAdvance(control->text()), room) << a.name;
    }
    // What moved to the Settings window is gone from here.
    for (const char* gone : {"txtDwell", "lblDwell", "cmdActiveHours", "cmdBrowser"})
        EXPECT_EQ(m_window->findChild<QWidget*>(QLatin1String(gone)), nullptr) << gone;
    QSignalSpy asked(m_window, &MainWindow::settingsRequested);
    click(main<QPushButton>("cmdSettings"));
    EXPECT_EQ(asked.count(), 1);
}

} // namespace
} // namespace kestrova::ui::test
