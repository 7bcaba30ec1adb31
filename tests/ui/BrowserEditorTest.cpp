// The browser's editor on its own, keeping its choice as the program keeps a browser, in the tests'
// own settings folder. (The Settings window's tests keep a server as its box is left.)
#include "Fixture.h"
#include "app/WebDriverSetting.h"
#include "ui/BrowserEditor.h"
#include "ui/Layout.h"

#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>

namespace kestrova::ui::test {
namespace {

BrowserEditor::Read ProgramRead(SettingsStore& store)
{
    return [&store] {
        const app::KeptBrowser kept = app::ReadKeptBrowser(store);
        return KeptBrowserText{kept.url, kept.name};
    };
}

BrowserEditor::Keep ProgramKeep(SettingsStore& store)
{
    return [&store](const std::optional<QString>& url) -> std::optional<BrowserNotKept> {
        if (const auto failed = app::KeepBrowser(store, url))
            return BrowserNotKept{failed->urlAtFault, failed->why};
        return std::nullopt;
    };
}

class BrowserEditorFixture : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    // A fresh editor, as the Settings window shows one when it opens.
    void open()
    {
        m_editor = std::make_unique<BrowserEditor>(ProgramRead(m_store), ProgramKeep(m_store));
        m_editor->show();
        m_told = std::make_unique<QSignalSpy>(m_editor.get(), &BrowserEditor::browserKept);
    }
    template <typename T = QWidget>
    T* part(const char* name)
    {
        T* found = m_editor->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* url() { return &m_editor->urlBox(); }
    // On its indicator: the button stretches across the editor, beyond its caption.
    void choose(const char* radio)
    {
        auto* button = part<QRadioButton>(radio);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    void type(const QString& text)
    {
        url()->selectAll();
        QTest::keyClick(url(), Qt::Key_Backspace);
        QTest::keyClicks(url(), text);
    }
    bool marked() { return url()->palette().color(QPalette::Base) == kInvalidBackground; }
    // What each keeping told, in turn.
    QStringList told() const
    {
        QStringList names;
        for (const QList<QVariant>& call : *m_told)
            names << call.front().toString();
        return names;
    }
    static QString kept() { return KeptText(SettingsKey::WebDriverServer); }
    QByteArray fileBytes() const
    {
        QFile in(m_store.fileName());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // Every test starts from no settings file.
    struct NothingKept {
        NothingKept() { QFile::remove(SettingsStore({}).fileName()); }
    } m_nothingKept;
    SettingsStore m_store{{}};
    std::unique_ptr<BrowserEditor> m_editor;
    std::unique_ptr<QSignalSpy> m_told;
};

TEST_F(BrowserEditorFixture, KeepsAGoodURLOwnerOnlyAndShowsItAgainWithoutItsPassword)
{
    EXPECT_TRUE(part<QRadioButton>("optLocalBrowser")->isChecked());
    EXPECT_FALSE(url()->isEnabled());
    choose("optWebDriver");
    type(QStringLiteral("http://ann:s3cret@grid.example:4444"));
    EXPECT_TRUE(m_editor->keepShown());
    EXPECT_EQ(kept(), QStringLiteral("http://ann:s3cret@grid.example:4444"));
    EXPECT_EQ(QFile::permissions(m_store.fileName())
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(told(), QStringList{QStringLiteral("Chrome on http://grid.example:4444")});

    open();
    EXPECT_TRUE(part<QRadioButton>("optWebDriver")->isChecked());
    EXPECT_EQ(url()->text(), QStringLiteral("http://***@grid.example:4444"));
    EXPECT_TRUE(part<QLabel>("lblKeptBrowser")->text().contains(QLatin1String("Chrome on http://grid.example:4444")));
    for (const QLabel* label : m_editor->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QLatin1String("s3cret"))) << label->text().toStdString();
    // Left as shown, nothing is kept anew and nothing told.
    const QByteArray before = fileBytes();
    EXPECT_TRUE(m_editor->keepShown());
    EXPECT_EQ(fileBytes(), before);
    EXPECT_TRUE(told().isEmpty());
    // Given back as shown, the password stays.
    type(QStringLiteral("http://***@grid.example:4444/?browser=firefox"));
    EXPECT_TRUE(m_editor->keepShown());
    EXPECT_EQ(kept(), QStringLiteral("http://ann:s3cret@grid.example:4444/?browser=firefox"));
    EXPECT_EQ(told(), QStringList{QStringLiteral("Firefox on http://grid.example:4444")});

    choose("optLocalBrowser");
    EXPECT_TRUE(m_editor->keepShown());
    EXPECT_TRUE(kept().isEmpty());
    EXPECT_EQ(told(), (QStringList{QStringLiteral("Firefox on http://grid.example:4444"), QString()}));
}

TEST_F(BrowserEditorFixture, RefusesABadURLWithTheInvalidMarkAndAMessageKeepingNothing)
{
    choose("optWebDriver");
    const QByteArray before = fileBytes();
    for (const char* bad : {"grid.example:4444", "", "ftp://grid.example"}) {
        type(QString::fromUtf8(bad));
        EXPECT_FALSE(m_editor->keepShown()) << bad;
        EXPECT_TRUE(marked()) << bad;
        const QString said = part<QLabel>("lblBrowserProblem")->text();
        EXPECT_TRUE(said.startsWith(QLatin1String("The server URL "))) << said.toStdString();
        EXPECT_EQ(url()->toolTip(), said) << bad;
        EXPECT_EQ(fileBytes(), before) << bad;
    }
    EXPECT_TRUE(told().isEmpty());
    // Typing anew takes the mark away.
    QTest::keyClicks(url(), QStringLiteral("x"));
    EXPECT_FALSE(marked());
    EXPECT_TRUE(url()->toolTip().isEmpty());
    EXPECT_TRUE(part<QLabel>("lblBrowserProblem")->text().isEmpty());
    EXPECT_TRUE(kept().isEmpty());
}

} // namespace
} // namespace kestrova::ui::test
