// The documents against the program itself, wherever they list what the program has: the tray
// menu's entries (from the menu the program builds), the settings kept between starts (those whose
// change by the person's hand writes the settings file) and the command-line options (from
// --help). Each failure names the entry and the document that lacks it or names it wrongly.
#include "RtfReader.h"

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/qt/SettingsStore.h"
#include "fakes/FakeActivity.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDice.h"
#include "fakes/RecordingPointer.h"
#include "settings/Catalogue.h"
#include "ui/MainWindow.h"
#include "ui/RunActions.h"
#include "ui/SettingsWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kestrova::app {
namespace {

using Names = std::set<QString>;

QString Source(const char* relative)
{
    QFile file(QStringLiteral(KESTROVA_SOURCE_DIR "/") + QString::fromUtf8(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString HelpFile(const char* name) { return QStringLiteral("help/") + QString::fromUtf8(name); }

std::unique_ptr<QTextDocument> HelpDocument(const char* name)
{
    auto document = std::make_unique<QTextDocument>();
    QFile file(QStringLiteral(KESTROVA_SOURCE_DIR "/") + HelpFile(name));
    if (file.open(QIODevice::ReadOnly))
        ui::help::ReadRichText(file.readAll(), *document);
    return document;
}

// A caption as a reader sees it: no mnemonic, single spaces.
QString Shown(QString caption) { return caption.remove(u'&').simplified(); }

// The bold runs of `block` between `from` and `to` (positions in the block's text), each as one name.
Names BoldBetween(const QTextBlock& block, int from, int to)
{
    Names bold;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment part = fragment.fragment();
        const int at = part.position() - block.position();
        if (at >= from && at < to && part.charFormat().fontWeight() == QFont::Bold)
            bold.insert(part.text().simplified());
    }
    return bold;
}

// The sentence of `text` that begins with `opening`, to its full stop; empty when none does.
QString SentenceFrom(const QString& text, const QString& opening)
{
    const qsizetype begin = text.indexOf(opening);
    if (begin < 0)
        return {};
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("\\.(\\s|$)")), begin);
    return text.mid(begin, end < 0 ? -1 : end - begin);
}

std::string Listed(const Names& names)
{
    std::string listed;
    for (const QString& name : names)
        listed += (listed.empty() ? "\"" : ", \"") + name.toStdString() + "\"";
    return listed.empty() ? "nothing" : listed;
}

class NoBrowser final : public AsyncBrowser {
public:
    void request(Work, Done) override {}
};

// The program put together as main() does, on backends that reach nothing outside: no run is
// started, so no browser, pointer or input is ever asked for.
class WholeProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("kestrova"), QStringLiteral("kestrova")).clear();
        Backends backends;
        backends.windows = std::make_unique<QtWindowServices>();
        backends.clock = std::make_unique<test::FakeClock>();
        backends.scheduler = std::make_unique<QtScheduler>(*backends.clock, &QtWindowServices::modalDialog);
        backends.dice = std::make_unique<test::FakeDice>();
        backends.pointer = std::make_unique<test::RecordingPointer>();
        backends.activity = std::make_unique<test::FakeActivity>(*backends.clock);
        backends.browser = std::make_unique<NoBrowser>();
        m_program = std::make_unique<Program>(std::move(backends), m_store);
        m_program->mainWindow().show();
    }
    void TearDown() override { QSettings(QStringLiteral("kestrova"), QStringLiteral("kestrova")).clear(); }

    QMenu* trayMenu()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("kestrovaTrayMenu"))
                return qobject_cast<QMenu*>(widget);
        return nullptr;
    }

    // The entries a person can choose, as the menu shows them.
    std::vector<QAction*> trayEntries()
    {
        std::vector<QAction*> entries;
        if (QMenu* menu = trayMenu())
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    entries.push_back(action);
        return entries;
    }

    SettingsStore m_store{{}};
    std::unique_ptr<Program> m_program;
};

TEST_F(WholeProgram, TheTrayMenuIsTheOneTheDocumentsDescribe)
{
    Names menu;
    for (QAction* entry : trayEntries())
        menu.insert(Shown(entry->text()));
    ASSERT_GE(menu.size(), 4U) << "the program's tray menu was not found";

    // The General Settings help names each entry in bold in one sentence, and nothing else there.
    const auto q3 = HelpDocument("q3.hlp");
    const QString opening = QStringLiteral("The icon's menu holds");
    Names documented;
    for (QTextBlock block = q3->firstBlock(); block.isValid(); block = block.next()) {
        const QString sentence = SentenceFrom(block.text(), opening);
        if (!sentence.isEmpty()) {
            const int from = static_cast<int>(block.text().indexOf(opening));
            documented = BoldBetween(block, from, from + static_cast<int>(sentence.size()));
        }
    }
    ASSERT_FALSE(documented.empty()) << "help/q3.hlp has no sentence \"" << opening.toStdString() << " ...\"";
    for (const QString& entry : menu)
        EXPECT_TRUE(documented.count(entry)) << "help/q3.hlp: the tray menu's entry \"" << entry.toStdString()
                                             << "\" is missing from \"" << opening.toStdString() << " ...\"";
    for (const QString& entry : documented)
        EXPECT_TRUE(menu.count(entry)) << "help/q3.hlp names \"" << entry.toStdString()
                                       << "\" as an entry of the tray menu, which has " << Listed(menu);

    const QString readme = SentenceFrom(Source("README.md").simplified(), QStringLiteral("its menu holds"));
    ASSERT_FALSE(readme.isEmpty()) << "README.md has no sentence \"... its menu holds ...\"";
    for (const QString& entry : menu)
        EXPECT_TRUE(readme.contains(entry)) << "README.md: the tray menu's entry \"" << entry.toStdString()
                                            << "\" is missing from \"" << readme.toStdString() << "\"";
}

// What the settings file holds, key by key.
std::map<QString, QVariant> KeptNow()
{
    const QSettings settings(QStringLiteral("kestrova"), QStringLiteral("kestrova")); // the store's file
    std::map<QString, QVariant> kept;
    for (const QString& key : settings.allKeys())
        kept[key] = settings.value(key);
    return kept;
}

QString LabelOf(const QLineEdit& box)
{
    for (const BoxSetting& setting : BoxSettings())
        if (box.objectName().toStdString() == setting.name)
            return QString::fromUtf8(setting.label.data(), static_cast<qsizetype>(setting.label.size()));
    return box.accessibleName().isEmpty() ? box.objectName() : box.accessibleName();
}

// A person who changes every control once, learning which changes the settings file keeps: each
// is a setting kept between starts, named by its control's caption. A window or dialog that a
// change opens has its own controls changed too, and is then closed.
class Person {
public:
    Names kept;

    void changeEveryControlIn(QWidget& window)
    {
        for (QCheckBox* box : window.findChildren<QCheckBox*>())
            if (box->isEnabled())
                change(Shown(box->text()), [box] { box->click(); });
        for (QLineEdit* box : window.findChildren<QLineEdit*>())
            if (box->isEnabled() && !box->isReadOnly())
                change(LabelOf(*box), [box] {
                    box->selectAll();
                    QTest::keyClicks(box, QStringLiteral("30"));
                });
    }

    void change(const QString& name, const std::function<void()>& act)
    {
        const auto before = KeptNow();
        const std::size_t toldBefore = m_told;
        const auto shownBefore = OpenWindows();
        QTimer::singleShot(0, [this] { answerDialogs(); }); // one that waits for its answer
        act();
        QCoreApplication::processEvents();
        answerDialogs();
        for (QWidget* opened : OpenWindows())
            if (!shownBefore.count(opened) && !qobject_cast<QDialog*>(opened) && !m_answering.count(opened)) {
                m_answering.insert(opened);
                changeEveryControlIn(*opened);
                opened->close();
            }
        QCoreApplication::processEvents();
        // A change that opened a window is the window's controls' change, already told.
        if (KeptNow() != before && m_told == toldBefore)
            kept.insert(name);
        if (KeptNow() != before)
            ++m_told;
    }

private:
    std::set<QWidget*> m_answering;
    std::size_t m_told = 0; // the changes told so far, those of a window opened by another among them

    static std::set<QWidget*> OpenWindows()
    {
        std::set<QWidget*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && qobject_cast<QMenu*>(widget) == nullptr)
                shown.insert(widget);
        return shown;
    }

    // Each dialog has its controls changed and is accepted, but for the Settings window, which keeps
    // a change as it is made and is closed.
    void answerDialogs()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog == nullptr || !dialog->isVisible() || m_answering.count(dialog))
                continue;
            m_answering.insert(dialog);
            if (qobject_cast<ui::SettingsWindow*>(dialog) != nullptr) {
                // A schedule and a server first, each kept as its box is left, then every control.
                const auto typed = [dialog](const char* name, const char* text) {
                    auto* box = dialog->findChild<QLineEdit*>(QLatin1String(name));
                    box->setText(QString::fromLatin1(text));
                    emit box->editingFinished();
                };
                change(QStringLiteral("Keep to active hours"), [dialog, typed] {
                    typed("txtActiveHours", "Mon-Fri 08:30-17:30");
                    dialog->findChild<QCheckBox*>(QStringLiteral("chkKeepActiveHours"))->click();
                });
                change(QStringLiteral("Browser"), [dialog, typed] {
                    dialog->findChild<QRadioButton*>(QStringLiteral("optWebDriver"))->click();
                    typed("txtWebDriverUrl", "http://grid:4444");
                });
                changeEveryControlIn(*dialog);
                dialog->close();
            } else {
                changeEveryControlIn(*dialog);
                dialog->accept();
            }
            m_answering.erase(dialog);
        }
    }
};

// A roff text as it reads: no escapes, no macros, no quotes.
QString RoffText(QString roff)
{
    roff.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    roff.remove(QRegularExpression(QStringLiteral("\\\\[&%]|\\\\f[BIRP]|\"")));
    roff.remove(QRegularExpression(QStringLiteral("^\\.[A-Z]+ ?"), QRegularExpression::MultilineOption));
    return roff.simplified();
}

TEST_F(WholeProgram, TheSettingsKeptBetweenStartsAreTheOnesTheDocumentsName)
{
    ui::MainWindow& window = m_program->mainWindow();
    ASSERT_TRUE(KeptNow().empty()) << "the settings file was written before anybody changed anything";
    Person person;
    person.changeEveryControlIn(window);
    ui::RunActions& run = window.runActions();
    for (QAction* entry : trayEntries())
        if (entry != &run.start() && entry != &run.stop() && entry != &run.exit()) // a run, or the end
            person.change(Shown(entry->text()), [entry] { entry->trigger(); });
    const Names& kept = person.kept;
    ASSERT_FALSE(kept.empty()) << "no change of the program's reached the settings file";

    // The description lists them, in bold, under the paragraph that says what is kept.
    const auto descrip = HelpDocument("Descrip.hlp");
    Names listed;
    bool inList = false;
    for (QTextBlock block = descrip->firstBlock(); block.isValid(); block = block.next()) {
        if (block.text().contains(QStringLiteral("kept between starts"))) {
            inList = true;
        } else if (inList && block.textList() != nullptr) {
            const Names bold = BoldBetween(block, 0, block.length());
            listed.insert(bold.begin(), bold.end());
        } else if (inList) {
            break;
        }
    }
    for (const QString& name : kept)
        EXPECT_TRUE(listed.count(name)) << "help/Descrip.hlp: \"" << name.toStdString()
                                        << "\" is kept between starts, but is missing from the list under "
                                           "\"These settings are kept between starts\"";
    for (const QString& name : listed)
        EXPECT_TRUE(kept.count(name)) << "help/Descrip.hlp lists \"" << name.toStdString()
                                      << "\" as kept between starts; the program keeps " << Listed(kept);

    const QString manual = Source("data/kestrova.1");
    const qsizetype files = manual.indexOf(QStringLiteral(".SH FILES"));
    const QString settingsFile =
        RoffText(manual.mid(files).section(QStringLiteral("kestrova.conf"), 1).section(QStringLiteral("\n.TP"), 0, 0));
    ASSERT_FALSE(settingsFile.isEmpty()) << "data/kestrova.1 has no FILES entry for kestrova.conf";
    for (QString name : kept)
        EXPECT_TRUE(settingsFile.contains(name.remove(u'\u2026')))
            << "data/kestrova.1: \"" << name.toStdString()
            << "\" is kept between starts, but is missing from the FILES entry of the settings file";
}

// The options the program takes, from its own --help.
Names ProgramOptions()
{
    const auto parsed = ParseCommandLine({QStringLiteral("kestrova"), QStringLiteral("--help")});
    Names options;
    if (const auto* help = std::get_if<EndWith>(&parsed)) {
        static const QRegularExpression kOption(QStringLiteral("^  (?:-\\w, )?(--[a-z][a-z-]*)"),
                                                QRegularExpression::MultilineOption);
        for (const auto& match : kOption.globalMatch(help->text))
            options.insert(match.captured(1));
    }
    return options;
}

Names OptionsIn(const QString& text)
{
    static const QRegularExpression kOption(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    Names options;
    for (const auto& match : kOption.globalMatch(text))
        options.insert(match.captured(0));
    return options;
}

void ExpectSameOptions(const Names& program, const Names& documented, const std::string& where)
{
    for (const QString& option : program)
        EXPECT_TRUE(documented.count(option)) << where << ": the option " << option.toStdString() << " is missing";
    for (const QString& option : documented)
        EXPECT_TRUE(program.count(option)) << where << " names " << option.toStdString()
                                           << ", which is no option of the program";
}

TEST(DocumentedOptions, AreTheOptionsTheProgramTakes)
{
    const Names program = ProgramOptions();
    ASSERT_TRUE(program.count(QStringLiteral("--no-window"))) << "the options were not read from --help";

    // README's table: the options in its first column.
    const QString readme = Source("README.md");
    const QString commandLine = readme.section(QStringLiteral("\n## Command line\n"), 1).section(QStringLiteral("\n\n"), 0, 1);
    Names table;
    for (const QString& row : commandLine.split(u'\n'))
        if (row.startsWith(QStringLiteral("| `")))
            for (const QString& option : OptionsIn(QString(row).replace(QStringLiteral("\\|"), QStringLiteral("/")).section(u'|', 1, 1)))
                table.insert(option);
    ExpectSameOptions(program, table, "README.md's table under \"Command line\"");

    // The manual page's synopsis, and the tags of its OPTIONS (the browser's own switches, listed
    // under --browser-arg, aside).
    const QString manual = Source("data/kestrova.1");
    const QString synopsis = manual.section(QStringLiteral(".SH SYNOPSIS"), 1).section(QStringLiteral("\n.SH "), 0, 0);
    ExpectSameOptions(program, OptionsIn(RoffText(synopsis)), "data/kestrova.1's SYNOPSIS");
    const QStringList lines = manual.section(QStringLiteral(".SH OPTIONS"), 1).section(QStringLiteral("\n.SH "), 0, 0).split(u'\n');
    Names tags;
    int nested = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        nested += lines[i] == QStringLiteral(".RS") ? 1 : lines[i] == QStringLiteral(".RE") ? -1 : 0;
        if (nested == 0 && lines[i] == QStringLiteral(".TP"))
            for (const QString& option : OptionsIn(RoffText(lines[i + 1])))
                tags.insert(option);
    }
    ExpectSameOptions(program, tags, "data/kestrova.1's OPTIONS");

    // The help documents name some options where they tell of what they set: each must be one.
    for (const char* name : {"Descrip.hlp", "q1.hlp", "q2.hlp", "q3.hlp"}) {
        const auto document = HelpDocument(name);
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
            if (block.text().contains(QStringLiteral("--browser-arg=")))
                continue; // the browser's own switches
            for (const QString& option : OptionsIn(block.text()))
                EXPECT_TRUE(program.count(option)) << "help/" << name << " names " << option.toStdString()
                                                   << ", which is no option of the program";
        }
    }
}

} // namespace
} // namespace kestrova::app
