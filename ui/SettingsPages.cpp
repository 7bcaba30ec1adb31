#include "SettingsPages.h"

#include "ActiveHoursEditor.h"
#include "InvalidMarks.h"
#include "KeptControl.h"
#include "ReadingSetting.h"
#include "Unbroken.h"

#include "platform/qt/SettingsStore.h"
#include "settings/Catalogue.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace kestrova::ui {
namespace {

QVBoxLayout* PageLayout(QWidget& page, const QString& heading)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins({});
    auto* title = new QLabel(heading, &page);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    layout->addWidget(title);
    return layout;
}

QLabel* Wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A kept switch; `caption` with its Alt-key, the store's own caption as its accessible name.
QCheckBox* NewSwitch(SettingsStore& store, SettingsKey key, const QString& caption, const char* name, QWidget* page)
{
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QString::fromUtf8(KeptSettingOf(key).caption.data(),
                                             static_cast<qsizetype>(KeptSettingOf(key).caption.size())));
    KeepSwitch(store, key, *box);
    return box;
}

// An indent under a switch, for what the switch rules.
QHBoxLayout* Indented()
{
    auto* row = new QHBoxLayout;
    row->addSpacing(24);
    return row;
}

// The schedule is kept with its switch when it can be read; the switch alone goes off whatever the
// box holds, and the switch cannot go on with a schedule that cannot be read.
void KeepActiveHours(SettingsStore& store, ActiveHoursEditor& editor)
{
    const auto kept = [&store] {
        return ActiveHoursChoice{store.isOn(SettingsKey::KeepActiveHours),
                                 store.text(SettingsKey::ActiveHours).toStdString()};
    };
    const auto keep = [&store, &editor](const ActiveHoursChoice& choice) {
        const auto failed = store.set({{SettingsKey::KeepActiveHours, choice.keep},
                                       {SettingsKey::ActiveHours, QString::fromStdString(choice.schedule)}});
        editor.setToolTip(failed.value_or(QString()));
    };
    QObject::connect(&editor, &ActiveHoursEditor::switchClicked, &editor, [&store, &editor, kept, keep](bool on) {
        if (!on) {
            keep({false, kept().schedule});
            return;
        }
        if (const auto chosen = editor.read())
            keep(*chosen);
        else
            editor.keepBox().setChecked(store.isOn(SettingsKey::KeepActiveHours));
    });
    QObject::connect(&editor, &ActiveHoursEditor::scheduleFinished, &editor, [&editor, kept, keep] {
        const auto chosen = editor.read();
        if (!chosen)
            return;
        if (*chosen != kept())
            keep(*chosen);
        editor.scheduleBox().setText(QString::fromStdString(chosen->schedule));
    });
    QObject::connect(&store, &SettingsStore::changed, &editor, [&editor, kept](SettingsKey key) {
        if (key == SettingsKey::KeepActiveHours)
            editor.keepBox().setChecked(kept().keep);
        // The page's own keeping comes back here too: a box that already says it stays as it is.
        if (key == SettingsKey::ActiveHours && editor.schedule() != kept().schedule)
            editor.showChoice(kept());
    });
    // A schedule edited by hand in the file, which no run can keep to, is shown with what is wrong.
    if (!editor.scheduleBox().text().isEmpty())
        editor.read();
}

} // namespace

QWidget* NewReadingPage(SettingsStore& store, QWidget* parent)
{
    auto* page = new QWidget(parent); // each widget here is owned by the page
    page->setObjectName(QStringLiteral("pageReading"));
    QVBoxLayout* layout = PageLayout(*page, QStringLiteral("Reading"));
    QCheckBox* like = NewSwitch(store, SettingsKey::BrowseLikeAPerson, QStringLiteral("&Browse like a person"),
                                "chkBrowseLikeAPerson", page);
    layout->addWidget(like);

    QHBoxLayout* row = Indented();
    auto* label = new QLabel(QStringLiteral("&Seconds on a page:"), page);
    auto* seconds = new QLineEdit(page);
    seconds->setObjectName(QStringLiteral("txtSecondsOnAPage"));
    seconds->setAccessibleName(QStringLiteral("Seconds on a page"));
    seconds->setMaximumWidth(seconds->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    label->setBuddy(seconds);
    KeepDwellSetting(store, *seconds);
    const auto markDwell = [seconds] {
        MarkUnusable(*seconds,
                     WhyUnusable(SettingOf(Box::Dwell), seconds->text().toStdString(), true).value_or(std::string()));
    };
    QObject::connect(seconds, &QLineEdit::textChanged, seconds, markDwell);
    markDwell();
    row->addWidget(label);
    row->addWidget(seconds);
    row->addStretch();
    layout->addLayout(row);

    // The seconds are for browsing like a person alone.
    const auto enable = [label, seconds](bool on) {
        label->setEnabled(on);
        seconds->setEnabled(on);
    };
    QObject::connect(like, &QCheckBox::toggled, page, enable);
    enable(like->isChecked());
    layout->addStretch();
    return page;
}

QWidget* NewHoldsPage(SettingsStore& store, bool fullScreenStartsOn, QWidget* parent)
{
    auto* page = new QWidget(parent); // each widget here is owned by the page
    page->setObjectName(QStringLiteral("pageHolds"));
    QVBoxLayout* layout = PageLayout(*page, QStringLiteral("When to hold back"));
    layout->addWidget(Wrapped(QStringLiteral("A run holds back, and takes up again by itself, while:"), page));
    layout->addWidget(NewSwitch(store, SettingsKey::PauseWhileUserActive,
                                QStringLiteral("Pause &while I use the computer"), "chkPauseWhileUserActive", page));
    auto* hours = new ActiveHoursEditor({store.isOn(SettingsKey::KeepActiveHours),
                                         store.text(SettingsKey::ActiveHours).toStdString()},
                                        page);
    KeepActiveHours(store, *hours);
    layout->addWidget(hours);
    layout->addWidget(NewSwitch(store, SettingsKey::PauseOnBattery, QStringLiteral("Pause on &battery"),
                                "chkPauseOnBattery", page));
    QCheckBox* fullScreen = NewSwitch(store, SettingsKey::PauseWhenFullScreen,
                                      QStringLiteral("Pause while another program is &full screen"),
                                      "chkPauseWhenFullScreen", page);
    if (!store.isKept(SettingsKey::PauseWhenFullScreen))
        fullScreen->setChecked(fullScreenStartsOn);
    layout->addWidget(fullScreen);
    layout->addStretch();
    return page;
}

QWidget* NewBrowserPage(BrowserEditor& editor, const QStringList& browserSwitches, QWidget* parent)
{
    auto* page = new QWidget(parent); // each widget here is owned by the page
    page->setObjectName(QStringLiteral("pageBrowser"));
    QVBoxLayout* layout = PageLayout(*page, QStringLiteral("Browser"));
    editor.setParent(page);
    layout->addWidget(&editor);
    // Kept at once: a choice of browser as it is clicked, a URL as the person leaves its box.
    QObject::connect(&editor, &BrowserEditor::choiceClicked, &editor, [&editor](bool remote) {
        if (remote && editor.urlBox().text().trimmed().isEmpty())
            editor.urlBox().setFocus(); // a server first
        else
            editor.keepShown();
    });
    QObject::connect(&editor, &BrowserEditor::urlFinished, &editor, [&editor] {
        if (editor.remoteChosen())
            editor.keepShown();
    });

    auto* label = new QLabel(QStringLiteral("E&xtra browser switches allowed:"), page);
    auto* given = Wrapped(QStringLiteral("Each is given for one start with ") + Unbroken(QStringLiteral("--browser-arg"))
                              + QStringLiteral(", such as ") + Unbroken(QStringLiteral("--browser-arg=--lang=de"))
                              + QLatin1Char('.'),
                          page);
    auto* list = new QListWidget(page);
    list->setObjectName(QStringLiteral("lstBrowserSwitches"));
    list->setAccessibleName(QStringLiteral("Extra browser switches allowed"));
    list->addItems(browserSwitches);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    label->setBuddy(list);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    layout->addWidget(given);
    return page;
}

DesktopPage::DesktopPage(SettingsStore& store, SessionStart session, QWidget* parent)
    : QWidget(parent), m_store(store), m_session(std::move(session))
{
    setObjectName(QStringLiteral("pageDesktop"));
    QVBoxLayout* layout = PageLayout(*this, QStringLiteral("Desktop"));
    // each widget here is owned by the page
    m_start = new QCheckBox(QStringLiteral("Start Kestrova with my &session"), this);
    m_start->setObjectName(QStringLiteral("chkStartWithSession"));
    m_start->setAccessibleName(QStringLiteral("Start Kestrova with my session"));
    m_startRun = new QCheckBox(QStringLiteral("Start a &run at once"), this);
    m_startRun->setObjectName(QStringLiteral("chkStartRunWithSession"));
    m_startRun->setAccessibleName(QStringLiteral("Start a run at once"));
    m_problem = Wrapped({}, this);
    m_problem->setObjectName(QStringLiteral("lblSessionProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: #c00000"));
    m_problem->hide();
    layout->addWidget(m_start);
    QHBoxLayout* row = Indented();
    row->addWidget(m_startRun);
    layout->addLayout(row);
    layout->addWidget(m_problem);
    layout->addSpacing(12);
    layout->addWidget(NewSwitch(store, SettingsKey::KeepScreenAwake,
                                QStringLiteral("&Keep the screen awake during a run"), "chkKeepScreenAwake", this));
    layout->addWidget(Wrapped(QStringLiteral("While a run goes on and is not held back, the desktop is asked not "
                                             "to blank or lock the screen."),
                              this));
    layout->addStretch();

    connect(m_start, &QCheckBox::clicked, this, [this](bool on) { startWithSession(on, m_startRun->isChecked()); });
    connect(m_startRun, &QCheckBox::clicked, this, [this](bool startRun) { startWithSession(true, startRun); });
    connect(&m_store, &SettingsStore::changed, this, [this](SettingsKey key) {
        if (key == SettingsKey::StartWithSession || key == SettingsKey::StartRunWithSession)
            showSessionStart();
    });
    showSessionStart();
}

void DesktopPage::showSessionStart()
{
    const bool on = m_session.starts();
    m_start->setChecked(on);
    m_startRun->setChecked(m_store.isOn(SettingsKey::StartRunWithSession));
    m_startRun->setEnabled(on);
}

void DesktopPage::startWithSession(bool on, bool startRun)
{
    if (const auto failed = m_session.set(on, startRun)) {
        m_problem->setText(*failed);
        m_problem->show();
        showSessionStart(); // the switches put back as things are
        return;
    }
    m_problem->hide();
    m_problem->clear();
    const auto failed = m_store.set({{SettingsKey::StartWithSession, on}, {SettingsKey::StartRunWithSession, startRun}});
    m_start->setToolTip(failed.value_or(QString()));
    showSessionStart();
}

} // namespace kestrova::ui
