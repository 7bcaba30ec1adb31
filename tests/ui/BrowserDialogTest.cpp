// The Browser dialog over the main window, keeping its choice as the program keeps a browser, in
// the tests' own settings folder.
#include "Fixture.h"
#include "app/WebDriverSetting.h"
#include "ui/BrowserDialog.h"
#include "ui/Layout.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>

namespace kestrova::ui::test {
namespace {

class BrowserDialogFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_store.set(SettingsKey::WebDriverServer, QString()));
        MainWindowFixture::SetUp();
        open();
    }

    void open()
    {
        if (!m_dialog)
            m_dialog = std::make_unique<BrowserDialog>(
                m_window,
                [this] {
                    const app::KeptBrowser kept = app::ReadKeptBrowser(m_store);
                    return KeptBrowserText{kept.url, kept.name};
                },
                [this](const std::optional<QString>& url) -> std::optional<BrowserNotKept> {
                    if (const auto failed = app::KeepBrowser(m_store, url))
                        return BrowserNotKept{failed->urlAtFault, failed->why};
                    return std::nullopt;
                });
        m_dialog->showKept();
        m_dialog->open();
        ASSERT_TRUE(dialog().isVisible());
    }
    void TearDown() override { m_dialog.reset(); }
    BrowserDialog& dialog() { return *m_dialog; }
    template <typename T = QWidget>
    T* part(const char* name) { return in<T>(&dialog(), name); }
    QLineEdit* url() { return part<QLineEdit>("txtWebDriverUrl"); }
    // On its indicator: the button stretches across the dialog, beyond its caption.
    void choose(const char* radio)
    {
        auto* button = part<QRadioButton>(radio);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    void ok() { click(dialog().findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)); }
    void type(const QString& text)
    {
        url()->selectAll();
        QTest::keyClick(url(), Qt::Key_Backspace);
        QTest::keyClicks(url(), text);
    }
    static QString kept() { return KeptText(SettingsKey::WebDriverServer); }
    std::unique_ptr<BrowserDialog> m_dialog;
    QByteArray fileBytes() const
    {
        QFile in(m_store.fileName());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

TEST_F(BrowserDialogFixture, KeepsAGoodURLOwnerOnlyAndShowsItAgainWithoutItsPassword)
{
    EXPECT_TRUE(part<QRadioButton>("optLocalBrowser")->isChecked());
    EXPECT_FALSE(url()->isEnabled());
    QSignalSpy keptNow(&dialog(), &BrowserDialog::browserKept);
    choose("optWebDriver");
    type(QStringLiteral("http://ann:s3cret@grid.example:4444"));
    ok();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(kept(), QStringLiteral("http://ann:s3cret@grid.example:4444"));
    EXPECT_EQ(QFile::permissions(m_store.fileName())
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    ASSERT_EQ(keptNow.count(), 1);
    EXPECT_EQ(keptNow[0].front().toString(), QStringLiteral("Chrome on http://grid.example:4444"));

    open();
    EXPECT_TRUE(part<QRadioButton>("optWebDriver")->isChecked());
    EXPECT_EQ(url()->text(), QStringLiteral("http://***@grid.example:4444"));
    EXPECT_TRUE(part<QLabel>("lblKeptBrowser")->text().contains(QLatin1String("Chrome on http://grid.example:4444")));
    for (QLabel* label : dialog().findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QLatin1String("s3cret")));
    // Given back as shown, the password stays.
    type(QStringLiteral("http://***@grid.example:4444/?browser=firefox"));
    ok();
    EXPECT_EQ(kept(), QStringLiteral("http://ann:s3cret@grid.example:4444/?browser=firefox"));
    ASSERT_EQ(keptNow.count(), 2);
    EXPECT_EQ(keptNow[1].front().toString(), QStringLiteral("Firefox on http://grid.example:4444"));

    open();
    choose("optLocalBrowser");
    ok();
    EXPECT_TRUE(kept().isEmpty());
    ASSERT_EQ(keptNow.count(), 3);
    EXPECT_TRUE(keptNow[2].front().toString().isEmpty());
}

TEST_F(BrowserDialogFixture, RefusesABadURLWithTheInvalidMarkAndAMessageKeepingNothing)
{
    choose("optWebDriver");
    const QByteArray before = fileBytes();
    for (const char* bad : {"grid.example:4444", "", "ftp://grid.example"}) {
        type(QString::fromUtf8(bad));
        ok();
        EXPECT_TRUE(dialog().isVisible()) << bad;
        EXPECT_EQ(url()->palette().color(QPalette::Base), kInvalidBackground) << bad;
        const QString said = part<QLabel>("lblBrowserProblem")->text();
        EXPECT_TRUE(said.startsWith(QLatin1String("The server URL "))) << said.toStdString();
        EXPECT_EQ(url()->toolTip(), said);
        EXPECT_EQ(fileBytes(), before) << bad;
    }
    // Typing anew takes the mark away.
    QTest::keyClicks(url(), QStringLiteral("x"));
    EXPECT_NE(url()->palette().color(QPalette::Base), kInvalidBackground);
    EXPECT_TRUE(part<QLabel>("lblBrowserProblem")->text().isEmpty());
    dialog().reject();
    EXPECT_TRUE(kept().isEmpty());
}

} // namespace
} // namespace kestrova::ui::test
