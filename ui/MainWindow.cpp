#include "MainWindow.h"

#include "AdvancedTimingWindow.h"
#include "CurrentSiteBox.h"
#include "InvalidMarks.h"
#include "ListFileDialog.h"
#include "Layout.h"
#include "PauseSetting.h"
#include "RunActions.h"
#include "WindowControls.h"
#include "WrappingCheckBox.h"
#include "platform/qt/QtText.h"
#include "settings/Catalogue.h"
#include "settings/TypingRules.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrova::ui {
namespace {

// A place in twips relative to the container.
struct Twips {
    int left, top, width, height;
};

// The colour of an enabled caption only: a disabled one keeps the style's disabled text colour, as
// on every other control, so that it looks disabled.
void SetTextColour(QWidget& widget, const QColor& colour)
{
    QPalette look = widget.palette();
    look.setColor(QPalette::Active, QPalette::WindowText, colour);
    look.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    widget.setPalette(look);
}

// Makes the form's controls: each at its place, in its face, under its object name in the table
// the engine reads them by, and where it takes focus at its place in the focus order (`tab`).
class Form {
public:
    explicit Form(ControlTable& named) : m_named(named) {}

    QGroupBox* frame(QWidget* window, std::string_view name, const char* caption, Twips at, double points)
    {
        auto* frame = new QGroupBox(QString::fromUtf8(caption), window);
        SetTextColour(*frame, kRed);
        return place(frame, name, at, FaceOf(Face::SansSerif, points, true));
    }
    QLabel* label(QWidget* parent, std::string_view name, const QString& caption, Twips at, double points)
    {
        auto* label = new QLabel(caption, parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (qobject_cast<QGroupBox*>(parent))
            SetTextColour(*label, kDarkBlue);
        return place(label, name, at, FaceOf(Face::SansSerif, points));
    }
    // The label of a run setting's box, as the catalogue words it.
    QLabel* label(QWidget* parent, Box box, Twips at, double points)
    {
        return label(parent, SettingOf(box).labelledBy, QtText(SettingOf(box).label), at, points);
    }
    QLineEdit* box(QWidget* parent, std::string_view name, const QString& text, Twips at, int tab, double points)
    {
        return focused(place(new QLineEdit(text, parent), name, at, FaceOf(Face::SansSerif, points)), tab);
    }
    // The box of a run setting, with the catalogue's name and start text.
    QLineEdit* box(QWidget* parent, Box box, Twips at, int tab, double points)
    {
        return this->box(parent, SettingOf(box).name, QtText(SettingOf(box).startText), at, tab, points);
    }
    QCheckBox* check(QWidget* parent, std::string_view name, const QString& caption, Twips at, int tab, double points)
    {
        auto* check = new WrappingCheckBox(caption, parent);
        SetTextColour(*check, kDarkBlue);
        return focused(place(check, name, at, FaceOf(Face::SansSerif, points)), tab);
    }
    QPushButton* button(QWidget* parent, std::string_view name, const char* caption, Twips at, int tab, double points,
                        Face face = Face::SansSerif)
    {
        auto* button = new QPushButton(QString::fromUtf8(caption), parent);
        return focused(place(button, name, at, FaceOf(face, points)), tab);
    }

    void orderFocus()
    {
        std::sort(m_focusOrder.begin(), m_focusOrder.end());
        for (std::size_t i = 1; i < m_focusOrder.size(); ++i)
            QWidget::setTabOrder(m_focusOrder[i - 1].second, m_focusOrder[i].second);
    }

private:
    template <typename T>
    T* place(T* widget, std::string_view name, Twips at, const QFont& font)
    {
        widget->setObjectName(QtText(name));
        widget->setGeometry(TwipsRect(at.left, at.top, at.width, at.height));
        widget->setFont(font);
        m_named.emplace(name, widget);
        return widget;
    }
    template <typename T>
    T* focused(T* widget, int tab)
    {
        m_focusOrder.emplace_back(tab, widget);
        return widget;
    }

    ControlTable& m_named;
    std::vector<std::pair<int, QWidget*>> m_focusOrder;
};

} // namespace

MainWindow::MainWindow(AdvancedTimingWindow& advancedWeb, AdvancedTimingWindow& advancedCursor,
                       ControlTable elsewhere, QString programFolder)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      m_advancedWeb(advancedWeb),
      m_advancedCursor(advancedCursor),
      m_elsewhere(std::move(elsewhere)),
      m_programFolder(std::move(programFolder))
{
    setObjectName(QStringLiteral("frmKestrova1"));
    setWindowTitle(QStringLiteral("Kestrova  Version 1.0"));
    setFixedSize(TwipsToPixels(7425), TwipsToPixels(7605));
    QPalette look = palette();
    look.setColor(QPalette::Window, kLightGrey);
    setPalette(look);
    setAutoFillBackground(true);

    build();
    loadStep();
    connectHandlers();
}

MainWindow::~MainWindow() = default;

void MainWindow::build()
{
    Form form(m_named);
    m_description = form.button(this, "CmdKestrovaDescrip", "Kestrova Description and Purchasing Details",
                                {360, 0, 6615, 555}, 33, 13.5);
    QGroupBox* web = form.frame(this, "frmWeb", "WebSites", {360, 720, 6615, 2400}, 12);
    QGroupBox* mouse = form.frame(this, "frmMouse", "Cursor Movement", {360, 3120, 6615, 2160}, 12);
    QGroupBox* general = form.frame(this, "frmGeneral", "General Settings", {360, 5280, 6615, 840}, 12);
    form.label(this, "lblCurrentWebSite", QStringLiteral("Current Web Site"), {360, 6120, 5775, 240}, 9.75);
    m_currentSiteBox = form.box(this, control::kCurrentWebSite, {}, {360, 6360, 6615, 285}, 0, 8.25);
    m_start = form.button(this, control::kStart, "S&tart", {360, 6720, 2160, 735}, 1, 21.75, Face::Narrow);
    m_stop = form.button(this, control::kStop, "&Stop", {2520, 6720, 2160, 735}, 2, 21.75, Face::Narrow);
    m_exit = form.button(this, "cmdExit", "&Exit", {4680, 6720, 2295, 735}, 3, 21.75, Face::Narrow);

    m_webHelp = form.button(web, "cmdQuestion1", "?", {6120, 345, 375, 435}, 26, 13.5);
    m_advancedWebButton = form.button(web, "cmdAdvancedTimingWeb", "Advanced Timing Settings", {360, 360, 3255, 600}, 12, 9.75);
    m_webInterval = form.box(web, Box::TimeIntervalWeb, {120, 480, 1335, 375}, 13, 9.75);
    m_webIntervalLabel = form.label(web, Box::TimeIntervalWeb, {1560, 480, 2055, 480}, 8.25);
    m_advancedWebCheck = form.check(web, control::kAdvancedTimingWeb, QStringLiteral("Advanced Timing Web"),
                                    {4320, 480, 1455, 435}, 11, 8.25);
    form.check(web, control::kRndmWebTime, QStringLiteral("Randomize Time Interval  for Website Change"),
               {120, 960, 2295, 495}, 14, 8.25);
    form.label(web, "lblUrlFile", QStringLiteral("Text File Containing List of WebSites"), {120, 1560, 3240, 240}, 8.25);
    m_urlFile = form.box(web, "txtUrlFile", QStringLiteral("Using Default Web Sites Internal to Kestrova Program"),
                         {120, 1800, 5055, 360}, 16, 9.75);
    m_loadFile = form.button(web, "cmdUrlFile", "Load File", {5280, 1800, 1095, 375}, 15, 8.25);
    // Kept between launches, unlike the run settings; it sits in free space and comes last in the focus order.
    m_pause = form.check(web, kPauseWhileUsed, QStringLiteral("Pause while I use the computer"), {3360, 1020, 3015, 435},
                         34, 8.25);
    // Kept between launches too: under the pause switch, beside the list file's label.
    m_likeAPerson = form.check(web, control::kLikeAPerson, QStringLiteral("Browse like a person"),
                               {3360, 1545, 3015, 255}, 35, 8.25);

    m_cursorHelp = form.button(mouse, "cmdQuestion2", "?", {6120, 345, 375, 435}, 27, 13.5);
    m_advancedCursorButton = form.button(mouse, "cmdAdvancedTimingCursor", "Advanced Timing Settings",
                                         {360, 360, 3255, 600}, 30, 9.75);
    m_cursorInterval = form.box(mouse, Box::TimeIntervalCursor, {120, 480, 1335, 375}, 8, 9.75);
    m_cursorIntervalLabel = form.label(mouse, Box::TimeIntervalCursor, {1560, 480, 2055, 480}, 8.25);
    m_advancedCursorCheck = form.check(mouse, control::kAdvancedTimingCursor, QStringLiteral("Advanced Timing Cursor"),
                                       {4320, 480, 1455, 435}, 29, 8.25);
    form.check(mouse, control::kRandomCursorMove, QStringLiteral("Randomize Time Interval  for Cursor Moves"),
               {240, 960, 2295, 480}, 7, 8.25);
    // The confinement's box has no label of its own: the check box beside it carries it.
    m_confine = form.check(mouse, control::kConfineCursorMoves, QtText(SettingOf(Box::ConfineCursorMoves).label),
                           {3360, 960, 2160, 495}, 6, 8.25);
    m_confinement = form.box(mouse, Box::ConfineCursorMoves, {5520, 1080, 855, 315}, 25, 9.75);
    m_endClick = form.check(mouse, control::kMouseClick, QStringLiteral("Mouse Double Click    Begin/End of Cursor Move"),
                            {240, 1440, 2340, 555}, 31, 8.25);
    m_moveClicks = form.check(mouse, control::kAdvMouseClicks, QStringLiteral("Mouse Double Clicks During Cursor Move"),
                              {3360, 1560, 1980, 435}, 32, 8.25);

    m_generalHelp = form.button(general, "cmdQuestion3", "?", {6120, 345, 375, 435}, 28, 13.5);
    form.label(general, "lblBrowsingTime", QStringLiteral("Random Browsing Time"), {240, 360, 1215, 435}, 8.25);
    m_hours = form.box(general, Box::BrowsingHours, {1680, 360, 735, 360}, 21, 9.75);
    form.label(general, Box::BrowsingHours, {2640, 480, 615, 255}, 9.75);
    m_minutes = form.box(general, Box::BrowsingMinutes, {3360, 360, 735, 360}, 22, 9.75);
    form.label(general, Box::BrowsingMinutes, {4320, 480, 720, 255}, 9.75);
    // Opens the Settings window; it sits in free space beside the help button and comes last in the
    // focus order.
    m_settings = form.button(general, kSettingsButton, "Settings\u2026", {5100, 360, 960, 375}, 39, 8.25);
    form.orderFocus();

    // A name in more than one window reaches the main window's control.
    ControlTable all = m_named;
    all.insert(m_advancedWeb.controls().begin(), m_advancedWeb.controls().end());
    all.insert(m_advancedCursor.controls().begin(), m_advancedCursor.controls().end());
    all.insert(m_elsewhere.begin(), m_elsewhere.end());
    m_controls = std::make_unique<WindowControls>(
        std::move(all), [this](const std::string& box, const std::string& why) { reportUnusable(box, why); });
    m_marks = std::make_unique<InvalidMarks>(*m_controls);
    m_actions = std::make_unique<RunActions>(*m_start, *m_stop, *m_exit);
    m_currentSite = std::make_unique<CurrentSiteBox>(*m_currentSiteBox);
}

void MainWindow::loadStep()
{
    m_urlFileName.clear();
    m_start->setEnabled(true);
    m_stop->setEnabled(false);
    m_confine->setChecked(false);
    m_confinement->hide();
    m_advancedWebCheck->setChecked(false);
    m_advancedWebButton->hide();
    m_advancedCursorCheck->setChecked(false);
    m_advancedCursorButton->hide();
    m_webIntervalLabel->show();
    m_webInterval->show();
}

void MainWindow::connectHandlers()
{
    connect(&m_actions->start(), &QAction::triggered, this, &MainWindow::startRequested);
    connect(&m_actions->stop(), &QAction::triggered, this, &MainWindow::stopRequested);
    connect(&m_actions->exit(), &QAction::triggered, this, &MainWindow::exitRequested);
    connect(m_loadFile, &QPushButton::clicked, this, &MainWindow::chooseListFile);
    connect(m_settings, &QPushButton::clicked, this, &MainWindow::settingsRequested);

    // The interval display switches: the advanced button and the interval pair share one place.
    const auto intervalSwitch = [this](QCheckBox* check, QPushButton* advanced, QLabel* label, QLineEdit* box) {
        connect(check, &QCheckBox::toggled, this, [=](bool on) {
            advanced->setVisible(on);
            label->setVisible(!on);
            box->setVisible(!on);
        });
    };
    intervalSwitch(m_advancedWebCheck, m_advancedWebButton, m_webIntervalLabel, m_webInterval);
    intervalSwitch(m_advancedCursorCheck, m_advancedCursorButton, m_cursorIntervalLabel, m_cursorInterval);
    connect(m_advancedWebButton, &QPushButton::clicked, &m_advancedWeb, &AdvancedTimingWindow::showWindow);
    connect(m_advancedCursorButton, &QPushButton::clicked, &m_advancedCursor, &AdvancedTimingWindow::showWindow);

    QCheckBox* endClick = m_endClick;
    connect(m_moveClicks, &QCheckBox::toggled, endClick, [endClick](bool on) { endClick->setEnabled(!on); });
    connect(m_confine, &QCheckBox::toggled, m_confinement, &QWidget::setVisible);

    connect(m_hours, &QLineEdit::textChanged, this, [this] { ApplyHoursRule(*m_controls); });
    connect(m_minutes, &QLineEdit::textChanged, this, [this] { ApplyMinutesRule(*m_controls); });

    const auto help = [this](QPushButton* button, const char* file, const char* caption) {
        connect(button, &QPushButton::clicked, this,
                [this, file, caption] { emit helpRequested(QString::fromLatin1(file), QString::fromLatin1(caption)); });
    };
    help(m_webHelp, "q1.hlp", "WebSites Help");
    help(m_cursorHelp, "q2.hlp", "Cursor Moves Help");
    help(m_generalHelp, "q3.hlp", "General Settings Help");
    help(m_description, "Descrip.hlp", "WebSites Help");
}

void MainWindow::chooseListFile()
{
    const auto chosen = ChooseListFile(this, m_programFolder + QStringLiteral("/*.txt"));
    // A cancel keeps the list file chosen before: the preset pattern is no file to read.
    if (chosen)
        setListFile(*chosen);
}

void MainWindow::setListFile(const QString& path)
{
    m_urlFileName = path;
    m_urlFile->setText(path);
}

void MainWindow::reportUnusable(const std::string& box, const std::string& why)
{
    m_marks->report(box, why);
}

RunObserver& MainWindow::currentSite()
{
    return *m_currentSite;
}

QLineEdit& MainWindow::settingBox(Box box) const
{
    return m_controls->find<QLineEdit>(SettingOf(box).name);
}

QCheckBox& MainWindow::pauseBox() const
{
    return *m_pause;
}

QPushButton& MainWindow::settingsButton() const
{
    return *m_settings;
}

QCheckBox& MainWindow::likeAPersonBox() const
{
    return *m_likeAPerson;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit exitRequested();
}

} // namespace kestrova::ui
