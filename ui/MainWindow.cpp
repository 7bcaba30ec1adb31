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
#include "platform/Failure.h"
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

enum class Kind { Frame, Label, Box, Check, Button };

struct ControlSpec {
    std::string_view name;
    Kind kind;
    const char* frame; // the frame it sits in; nullptr for the window itself
    const char* caption; // nullptr: the catalogue's start text or label
    int left, top, width, height;
    int tab;
    double points;
    Face face = Face::SansSerif;
};

// Positions in twips relative to the container; tab is the place in the focus order.
const ControlSpec kControls[] = {
    {"CmdKestrovaDescrip", Kind::Button, nullptr, "Kestrova Description and Purchasing Details", 360, 0, 6615, 555, 33, 13.5},
    {"frmWeb", Kind::Frame, nullptr, "WebSites", 360, 720, 6615, 2415, 10, 12},
    {"frmMouse", Kind::Frame, nullptr, "Cursor Movement", 360, 3120, 6615, 2175, 5, 12},
    {"frmGeneral", Kind::Frame, nullptr, "General Settings", 360, 5280, 6615, 855, 19, 12},
    {"lblCurrentWebSite", Kind::Label, nullptr, "Current Web Site", 360, 6120, 5775, 255, 4, 9.75},
    {control::kCurrentWebSite, Kind::Box, nullptr, "", 360, 6360, 6615, 285, 0, 8.25},
    {control::kStart, Kind::Button, nullptr, "S&tart", 360, 6720, 2175, 735, 1, 21.75, Face::Narrow},
    {control::kStop, Kind::Button, nullptr, "&Stop", 2520, 6720, 2175, 735, 2, 21.75, Face::Narrow},
    {"cmdExit", Kind::Button, nullptr, "&Exit", 4680, 6720, 2295, 735, 3, 21.75, Face::Narrow},

    {"cmdQuestion1", Kind::Button, "frmWeb", "?", 6120, 240, 375, 435, 26, 13.5},
    {"cmdAdvancedTimingWeb", Kind::Button, "frmWeb", "Advanced Timing Settings", 360, 360, 3255, 615, 12, 9.75},
    {SettingOf(Box::TimeIntervalWeb).name, Kind::Box, "frmWeb", nullptr, 120, 480, 1335, 375, 13, 9.75},
    {SettingOf(Box::TimeIntervalWeb).labelledBy, Kind::Label, "frmWeb", nullptr, 1560, 480, 2055, 495, 17, 8.25},
    {control::kAdvancedTimingWeb, Kind::Check, "frmWeb", "Advanced Timing Web", 4320, 480, 1455, 435, 11, 8.25},
    {control::kRndmWebTime, Kind::Check, "frmWeb", "Randomize Time Interval  for Website Change", 120, 960, 2295, 495, 14, 8.25},
    {"lblUrlFile", Kind::Label, "frmWeb", "Text File Containing List of WebSites", 120, 1560, 4335, 255, 18, 8.25},
    {"txtUrlFile", Kind::Box, "frmWeb", "Using Default Web Sites Internal to Kestrova Program", 120, 1800, 5055, 360, 16, 9.75},
    {"cmdUrlFile", Kind::Button, "frmWeb", "Load File", 5280, 1800, 1095, 375, 15, 8.25},
    // Kept between launches, unlike the run settings; it sits in free space and comes last in the focus order.
    {kPauseWhileUsed, Kind::Check, "frmWeb", "Pause while I use the computer", 3360, 1020, 3015, 435, 34, 8.25},
    // Kept between launches too, in the frame's free space: the switch top right, and its seconds on a
    // page beside the list file's label.
    {control::kLikeAPerson, Kind::Check, "frmWeb", "Browse like a person", 3720, 225, 2340, 255, 35, 8.25},
    {SettingOf(Box::Dwell).labelledBy, Kind::Label, "frmWeb", nullptr, 4500, 1545, 1485, 255, 36, 8.25},
    {SettingOf(Box::Dwell).name, Kind::Box, "frmWeb", nullptr, 6000, 1500, 495, 285, 37, 8.25},

    {"cmdQuestion2", Kind::Button, "frmMouse", "?", 6120, 240, 375, 435, 27, 13.5},
    {"cmdAdvancedTimingCursor", Kind::Button, "frmMouse", "Advanced Timing Settings", 360, 360, 3255, 615, 30, 9.75},
    {SettingOf(Box::TimeIntervalCursor).name, Kind::Box, "frmMouse", nullptr, 120, 480, 1335, 375, 8, 9.75},
    {SettingOf(Box::TimeIntervalCursor).labelledBy, Kind::Label, "frmMouse", nullptr, 1560, 480, 2055, 495, 9, 8.25},
    {control::kAdvancedTimingCursor, Kind::Check, "frmMouse", "Advanced Timing Cursor", 4320, 480, 1455, 435, 29, 8.25},
    {control::kRandomCursorMove, Kind::Check, "frmMouse", "Randomize Time Interval  for Cursor Moves", 240, 960, 2295, 495, 7, 8.25},
    {control::kConfineCursorMoves, Kind::Check, "frmMouse", nullptr, 3360, 960, 2295, 495, 6, 8.25},
    {SettingOf(Box::ConfineCursorMoves).name, Kind::Box, "frmMouse", nullptr, 5520, 1080, 855, 315, 25, 9.75},
    {control::kMouseClick, Kind::Check, "frmMouse", "Mouse Double Click    Begin/End of Cursor Move", 240, 1440, 2340, 555, 31, 8.25},
    {control::kAdvMouseClicks, Kind::Check, "frmMouse", "Mouse Double Clicks During Cursor Move", 3360, 1560, 1980, 435, 32, 8.25},
    {"cmdActiveHours", Kind::Button, "frmMouse", "Active hours\u2026", 5400, 1560, 1095, 435, 38, 8.25},

    {"cmdQuestion3", Kind::Button, "frmGeneral", "?", 6120, 240, 375, 435, 28, 13.5},
    {"lblBrowsingTime", Kind::Label, "frmGeneral", "Random Browsing Time", 240, 360, 1215, 495, 20, 8.25},
    {SettingOf(Box::BrowsingHours).name, Kind::Box, "frmGeneral", nullptr, 1680, 360, 735, 360, 21, 9.75},
    {SettingOf(Box::BrowsingHours).labelledBy, Kind::Label, "frmGeneral", nullptr, 2640, 480, 615, 255, 23, 9.75},
    {SettingOf(Box::BrowsingMinutes).name, Kind::Box, "frmGeneral", nullptr, 3360, 360, 735, 360, 22, 9.75},
    {SettingOf(Box::BrowsingMinutes).labelledBy, Kind::Label, "frmGeneral", nullptr, 4320, 480, 855, 255, 24, 9.75},
    // Opens the Browser dialog; it sits in free space and comes last in the focus order.
    {kBrowserButton, Kind::Button, "frmGeneral", "Browser\u2026", 5220, 360, 870, 375, 39, 8.25},
};

// The boxes a run reads take their start texts, and the controls beside them their labels, from the
// catalogue.
QString CaptionOf(const ControlSpec& spec)
{
    for (const auto& setting : BoxSettings()) {
        if (spec.name == setting.name)
            return QtText(setting.startText);
        if (spec.name == setting.labelledBy)
            return QtText(setting.label);
    }
    return QString::fromUtf8(spec.caption);
}

// The colour of an enabled caption only: a disabled one keeps the style's disabled text colour, as
// on every other control, so that it looks disabled.
void SetTextColour(QWidget& widget, const QColor& colour)
{
    QPalette look = widget.palette();
    look.setColor(QPalette::Active, QPalette::WindowText, colour);
    look.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    widget.setPalette(look);
}

} // namespace

MainWindow::MainWindow(AdvancedTimingWindow& advancedWeb, AdvancedTimingWindow& advancedCursor,
                       QString programFolder)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      m_advancedWeb(advancedWeb),
      m_advancedCursor(advancedCursor),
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

template <typename T>
T* MainWindow::control(std::string_view name) const
{
    const auto found = m_named.find(name);
    return found == m_named.end() ? nullptr : qobject_cast<T*>(found->second.data());
}

void MainWindow::build()
{
    std::vector<std::pair<int, QWidget*>> focusOrder;
    for (const auto& spec : kControls) {
        QWidget* parent = spec.frame ? static_cast<QWidget*>(control<QGroupBox>(spec.frame)) : this;
        const QString caption = CaptionOf(spec);
        QWidget* widget = nullptr;
        switch (spec.kind) {
        case Kind::Frame: {
            auto* frame = new QGroupBox(caption, parent);
            SetTextColour(*frame, kRed);
            widget = frame;
            break;
        }
        case Kind::Label: {
            auto* label = new QLabel(caption, parent);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (spec.frame)
                SetTextColour(*label, kDarkBlue);
            widget = label;
            break;
        }
        case Kind::Box:
            widget = new QLineEdit(caption, parent);
            break;
        case Kind::Check: {
            auto* check = new WrappingCheckBox(caption, parent);
            SetTextColour(*check, kDarkBlue);
            widget = check;
            break;
        }
        case Kind::Button:
            widget = new QPushButton(caption, parent);
            break;
        }
        widget->setObjectName(QtText(spec.name));
        m_named.emplace(spec.name, widget);
        widget->setGeometry(TwipsRect(spec.left, spec.top, spec.width, spec.height));
        widget->setFont(FaceOf(spec.face, spec.points, spec.kind == Kind::Frame));
        if (spec.kind == Kind::Box || spec.kind == Kind::Check || spec.kind == Kind::Button)
            focusOrder.emplace_back(spec.tab, widget);
    }
    std::sort(focusOrder.begin(), focusOrder.end());
    for (std::size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);

    // A name in more than one window reaches the main window's control.
    ControlTable all = m_named;
    all.insert(m_advancedWeb.controls().begin(), m_advancedWeb.controls().end());
    all.insert(m_advancedCursor.controls().begin(), m_advancedCursor.controls().end());
    m_controls = std::make_unique<WindowControls>(
        std::move(all), [this](const std::string& box, const std::string& why) { reportUnusable(box, why); });
    m_marks = std::make_unique<InvalidMarks>(*m_controls);
    m_actions = std::make_unique<RunActions>(*control<QPushButton>(control::kStart),
                                             *control<QPushButton>(control::kStop), *control<QPushButton>("cmdExit"));
    m_currentSite = std::make_unique<CurrentSiteBox>(*control<QLineEdit>(control::kCurrentWebSite));
}

void MainWindow::loadStep()
{
    m_urlFileName.clear();
    control<QPushButton>(control::kStart)->setEnabled(true);
    control<QPushButton>(control::kStop)->setEnabled(false);
    control<QCheckBox>(control::kConfineCursorMoves)->setChecked(false);
    control<QLineEdit>(SettingOf(Box::ConfineCursorMoves).name)->hide();
    control<QCheckBox>(control::kAdvancedTimingWeb)->setChecked(false);
    control<QPushButton>("cmdAdvancedTimingWeb")->hide();
    control<QCheckBox>(control::kAdvancedTimingCursor)->setChecked(false);
    control<QPushButton>("cmdAdvancedTimingCursor")->hide();
    control<QLabel>(SettingOf(Box::TimeIntervalWeb).labelledBy)->show();
    control<QLineEdit>(SettingOf(Box::TimeIntervalWeb).name)->show();
}

void MainWindow::connectHandlers()
{
    connect(&m_actions->start(), &QAction::triggered, this, &MainWindow::startRequested);
    connect(&m_actions->stop(), &QAction::triggered, this, &MainWindow::stopRequested);
    connect(&m_actions->exit(), &QAction::triggered, this, &MainWindow::exitRequested);
    connect(control<QPushButton>("cmdUrlFile"), &QPushButton::clicked, this, &MainWindow::chooseListFile);
    connect(control<QPushButton>(kBrowserButton), &QPushButton::clicked, this, &MainWindow::browserRequested);
    connect(control<QPushButton>("cmdActiveHours"), &QPushButton::clicked, this, &MainWindow::activeHoursRequested);

    // The interval display switches: the advanced button and the interval pair share one place.
    const auto intervalSwitch = [this](std::string_view check, std::string_view button, std::string_view label,
                                       std::string_view box) {
        auto* advanced = control<QPushButton>(button);
        auto* pairLabel = control<QLabel>(label);
        auto* pairBox = control<QLineEdit>(box);
        connect(control<QCheckBox>(check), &QCheckBox::toggled, this, [=](bool on) {
            advanced->setVisible(on);
            pairLabel->setVisible(!on);
            pairBox->setVisible(!on);
        });
    };
    const BoxSetting& webInterval = SettingOf(Box::TimeIntervalWeb);
    const BoxSetting& cursorInterval = SettingOf(Box::TimeIntervalCursor);
    intervalSwitch(control::kAdvancedTimingWeb, "cmdAdvancedTimingWeb", webInterval.labelledBy, webInterval.name);
    intervalSwitch(control::kAdvancedTimingCursor, "cmdAdvancedTimingCursor", cursorInterval.labelledBy,
                   cursorInterval.name);
    connect(control<QPushButton>("cmdAdvancedTimingWeb"), &QPushButton::clicked, &m_advancedWeb,
            &AdvancedTimingWindow::showWindow);
    connect(control<QPushButton>("cmdAdvancedTimingCursor"), &QPushButton::clicked, &m_advancedCursor,
            &AdvancedTimingWindow::showWindow);

    auto* mouseClick = control<QCheckBox>(control::kMouseClick);
    connect(control<QCheckBox>(control::kAdvMouseClicks), &QCheckBox::toggled, mouseClick,
            [mouseClick](bool on) { mouseClick->setEnabled(!on); });
    auto* confinement = control<QLineEdit>(SettingOf(Box::ConfineCursorMoves).name);
    connect(control<QCheckBox>(control::kConfineCursorMoves), &QCheckBox::toggled, confinement, &QWidget::setVisible);

    connect(control<QLineEdit>(SettingOf(Box::BrowsingHours).name), &QLineEdit::textChanged, this,
            [this] { ApplyHoursRule(*m_controls); });
    connect(control<QLineEdit>(SettingOf(Box::BrowsingMinutes).name), &QLineEdit::textChanged, this,
            [this] { ApplyMinutesRule(*m_controls); });

    const auto help = [this](const char* button, const char* file, const char* caption) {
        connect(control<QPushButton>(button), &QPushButton::clicked, this,
                [this, file, caption] { emit helpRequested(QString::fromLatin1(file), QString::fromLatin1(caption)); });
    };
    help("cmdQuestion1", "q1.hlp", "WebSites Help");
    help("cmdQuestion2", "q2.hlp", "Cursor Moves Help");
    help("cmdQuestion3", "q3.hlp", "General Settings Help");
    help("CmdKestrovaDescrip", "Descrip.hlp", "WebSites Help");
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
    control<QLineEdit>("txtUrlFile")->setText(path);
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
    auto* found = control<QLineEdit>(SettingOf(box).name);
    if (!found)
        throw Failure("The main window has no box named " + std::string(SettingOf(box).name));
    return *found;
}

QCheckBox& MainWindow::pauseBox() const
{
    return *control<QCheckBox>(kPauseWhileUsed);
}

QPushButton& MainWindow::browserButton() const
{
    return *control<QPushButton>(kBrowserButton);
}

QCheckBox& MainWindow::likeAPersonBox() const
{
    return *control<QCheckBox>(control::kLikeAPerson);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit exitRequested();
}

} // namespace kestrova::ui
