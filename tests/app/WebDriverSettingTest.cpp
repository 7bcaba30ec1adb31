// The WebDriver server kept in the settings file, in a configuration folder of the test's own.
#include "app/WebDriverSetting.h"
#include "platform/qt/SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kestrova::app {
namespace {

class WebDriverSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.path());
        m_store = std::make_unique<SettingsStore>(SettingsStore::Report());
    }

    // The store of the program running now, and that of a later start.
    SettingsStore& store() { return *m_store; }
    static BrowserPlace LaterStart(const std::optional<WebDriverChoice>& given)
    {
        return ChooseBrowserPlace(SettingsStore({}), given);
    }

    QString file() const { return m_home.filePath(QStringLiteral("kestrova/kestrova.conf")); }
    QByteArray fileBytes() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    static QString kept() { return SettingsStore({}).text(SettingsKey::WebDriverServer); }
    bool ownerOnly() const
    {
        return (QFile::permissions(file()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
               == QFile::Permissions();
    }

    QTemporaryDir m_home;
    std::unique_ptr<SettingsStore> m_store;
};

TEST_F(WebDriverSettingTest, AGivenServerOrLocalHoldsForThisStartAndLeavesTheSettingsFileByteForByte)
{
    // No file at all stays no file.
    const auto first = LaterStart(QStringLiteral("http://ann:s3cret@grid.example:4444/?browser=firefox"));
    ASSERT_TRUE(first.remote);
    EXPECT_EQ(first.remote->url, "http://grid.example:4444");
    EXPECT_TRUE(first.notes.isEmpty()) << first.notes.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(file()));

    ASSERT_FALSE(KeepBrowser(store(), QStringLiteral("http://kept.example:4444")));
    ASSERT_FALSE(store().set(SettingsKey::PauseWhileUserActive, false));
    const QByteArray before = fileBytes();
    ASSERT_FALSE(before.isEmpty());
    const auto given = LaterStart(QStringLiteral("http://other.example:4444"));
    ASSERT_TRUE(given.remote);
    EXPECT_EQ(given.remote->url, "http://other.example:4444");
    EXPECT_FALSE(LaterStart(WebDriverChoice::FromOption(QStringLiteral("local"))).remote);
    EXPECT_EQ(fileBytes(), before);
    // and the kept one is still what a start without --webdriver uses.
    ASSERT_TRUE(LaterStart(std::nullopt).remote);
    EXPECT_EQ(LaterStart(std::nullopt).remote->url, "http://kept.example:4444");
}

TEST_F(WebDriverSettingTest, AKeptServerIsOwnerOnlyUsedByLaterStartsAndShownWithoutItsCredentials)
{
    const QString url = QStringLiteral("http://ann:s3cret@grid.example:4444/?browser=firefox");
    ASSERT_FALSE(KeepBrowser(store(), url));
    EXPECT_EQ(kept(), url);
    EXPECT_TRUE(ownerOnly());
    // and stays so when another setting is written.
    ASSERT_FALSE(store().set(SettingsKey::PauseWhileUserActive, false));
    EXPECT_TRUE(ownerOnly());

    const auto later = LaterStart(std::nullopt);
    ASSERT_TRUE(later.remote);
    EXPECT_EQ(*later.remote, *WebDriverChoice(url).endpoint);
    ASSERT_EQ(later.notes.size(), 1);
    EXPECT_TRUE(later.notes[0].contains(QLatin1String("Firefox on http://grid.example:4444"))) << later.notes[0].toStdString();
    EXPECT_TRUE(later.notes[0].contains(QLatin1String("Browser page"))) << later.notes[0].toStdString();
    EXPECT_FALSE(later.notes[0].contains(QLatin1String("s3cret")));

    const KeptBrowser shown = ReadKeptBrowser(store());
    EXPECT_EQ(shown.url, QStringLiteral("http://***@grid.example:4444/?browser=firefox"));
    EXPECT_EQ(shown.name, QStringLiteral("Firefox on http://grid.example:4444"));

    ASSERT_FALSE(KeepBrowser(store(), std::nullopt));
    EXPECT_FALSE(fileBytes().contains("webdriver")) << fileBytes().toStdString();
    EXPECT_FALSE(LaterStart(std::nullopt).remote);
    EXPECT_TRUE(ReadKeptBrowser(store()).url.isEmpty());
}

TEST_F(WebDriverSettingTest, TheStarsOfAShownURLKeepTheKeptCredentialsAndAnythingElseReplacesThem)
{
    const QString url = QStringLiteral("https://ann:s%40cret@grid.example:4444/wd/hub");
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"https://***@grid.example:4444/wd/hub", "https://ann:s%40cret@grid.example:4444/wd/hub"},
        {"https://***@grid.example:4444/wd/hub?browser=firefox", "https://ann:s%40cret@grid.example:4444/wd/hub?browser=firefox"},
        {"https://bob:new@grid.example:4444", "https://bob:new@grid.example:4444"},
        {"https://grid.example:4444", "https://grid.example:4444"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(KeepBrowser(store(), url));
        ASSERT_FALSE(KeepBrowser(store(), QString::fromUtf8(c.typed))) << c.typed;
        EXPECT_EQ(kept(), QString::fromUtf8(c.kept)) << c.typed;
    }
}

TEST_F(WebDriverSettingTest, ABadURLIsRefusedSayingWhyAndTheKeptOneStays)
{
    ASSERT_FALSE(KeepBrowser(store(), QStringLiteral("http://ann:s3cret@grid.example:4444")));
    const QByteArray before = fileBytes();
    for (const char* bad : {"", "ftp://grid.example", "grid.example:4444", "http://grid example:4444", "http://***@"}) {
        const auto refused = KeepBrowser(store(), QString::fromUtf8(bad));
        ASSERT_TRUE(refused) << bad;
        EXPECT_TRUE(refused->urlAtFault) << bad;
        EXPECT_FALSE(refused->why.isEmpty()) << bad;
        EXPECT_FALSE(refused->why.contains(QLatin1String("s3cret"))) << refused->why.toStdString();
        EXPECT_EQ(fileBytes(), before) << bad;
    }
}

TEST_F(WebDriverSettingTest, AKeptValueThatIsNoURLIsToldWithoutItsCredentialsAndTheLocalBrowserUsed)
{
    ASSERT_FALSE(store().set(SettingsKey::WebDriverServer, QStringLiteral("ftp://ann:s3cret@grid.example")));
    ASSERT_TRUE(QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner));
    const auto place = LaterStart(std::nullopt);
    EXPECT_FALSE(place.remote);
    ASSERT_EQ(place.notes.size(), 1);
    EXPECT_TRUE(place.notes[0].contains(QLatin1String("ftp://***@grid.example"))) << place.notes[0].toStdString();
    EXPECT_FALSE(place.notes[0].contains(QLatin1String("s3cret")));
    EXPECT_EQ(ReadKeptBrowser(store()).url, QStringLiteral("ftp://***@grid.example"));
    EXPECT_TRUE(ReadKeptBrowser(store()).name.isEmpty());
}

// An older copy or a restored backup of the file, readable by every account: it is made owner-only
// at start, with one line when it keeps a password; every later write leaves it owner-only.
TEST_F(WebDriverSettingTest, AFileReadableByOthersIsMadeOwnerOnlyAtStartSayingSoWhenItKeepsAPassword)
{
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const struct {
        const char* url;
        int notes; // the line of the kept server, and the one of the file's mode
    } cases[] = {{"http://ann:s3cret@grid.example:4444", 2}, {"http://grid.example:4444", 1}};
    for (const auto& c : cases) {
        ASSERT_FALSE(store().set(SettingsKey::WebDriverServer, QString::fromUtf8(c.url)));
        ASSERT_TRUE(QFile::setPermissions(file(), everyone));
        const auto place = LaterStart(std::nullopt);
        EXPECT_TRUE(ownerOnly()) << c.url;
        ASSERT_EQ(place.notes.size(), c.notes) << c.url;
        EXPECT_FALSE(place.notes.join('\n').contains(QLatin1String("s3cret")));
        if (c.notes == 2) {
            EXPECT_TRUE(place.notes[0].contains(QLatin1String("now readable by its owner alone"))) << c.url;
        }
        EXPECT_TRUE(LaterStart(std::nullopt).notes.size() == 1) << "said once";
    }
    ASSERT_TRUE(QFile::setPermissions(file(), everyone));
    ASSERT_FALSE(KeepBrowser(store(), std::nullopt));
    EXPECT_TRUE(ownerOnly()) << "every write leaves it owner-only";
}

TEST_F(WebDriverSettingTest, WithNoHomeForTheSettingsNothingIsReadOrWrittenAndKeepingSaysSo)
{
    ASSERT_FALSE(KeepBrowser(store(), QStringLiteral("http://grid.example:4444")));
    const QByteArray before = fileBytes();
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    SettingsStore homeless({});
    const auto kept = ChooseBrowserPlace(homeless, std::nullopt);
    const auto refused = KeepBrowser(homeless, QStringLiteral("http://other.example:4444"));
    qputenv("HOME", home);
    if (!config.isEmpty())
        qputenv("XDG_CONFIG_HOME", config);
    EXPECT_FALSE(kept.remote) << "a settings file was read";
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->urlAtFault);
    EXPECT_TRUE(refused->why.startsWith(QLatin1String("Neither HOME nor XDG_CONFIG_HOME"))) << refused->why.toStdString();
    EXPECT_EQ(fileBytes(), before) << "the settings file was written";
}

} // namespace
} // namespace kestrova::app
