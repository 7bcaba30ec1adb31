// The WebDriver server kept in the settings file, in a configuration folder of the test's own.
#include "app/WebDriverSetting.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrova::app {
namespace {

class WebDriverSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.path());
        QCoreApplication::setOrganizationName(QStringLiteral("kestrova"));
        QCoreApplication::setApplicationName(QStringLiteral("kestrova"));
    }

    QString file() const { return m_home.filePath(QStringLiteral("kestrova/kestrova.conf")); }
    QByteArray fileBytes() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    static QString kept() { return QSettings().value(QStringLiteral("browser/webdriver")).toString(); }
    bool ownerOnly() const
    {
        return (QFile::permissions(file()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
               == QFile::Permissions();
    }

    QTemporaryDir m_home;
};

TEST_F(WebDriverSettingTest, AGivenServerOrLocalHoldsForThisStartAndLeavesTheSettingsFileByteForByte)
{
    // No file at all stays no file.
    const auto first = ChooseBrowserPlace(QStringLiteral("http://ann:s3cret@grid.example:4444/?browser=firefox"));
    ASSERT_TRUE(first.remote);
    EXPECT_EQ(first.remote->url, "http://grid.example:4444");
    EXPECT_TRUE(first.notes.isEmpty()) << first.notes.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(file()));

    ASSERT_FALSE(KeepBrowser(QStringLiteral("http://kept.example:4444")));
    QSettings().setValue(QStringLiteral("run/pauseWhileUserActive"), false);
    QSettings().sync();
    const QByteArray before = fileBytes();
    ASSERT_FALSE(before.isEmpty());
    const auto given = ChooseBrowserPlace(QStringLiteral("http://other.example:4444"));
    ASSERT_TRUE(given.remote);
    EXPECT_EQ(given.remote->url, "http://other.example:4444");
    EXPECT_FALSE(ChooseBrowserPlace(WebDriverChoice::FromOption(QStringLiteral("local"))).remote);
    EXPECT_EQ(fileBytes(), before);
    // and the kept one is still what a start without --webdriver uses.
    ASSERT_TRUE(ChooseBrowserPlace(std::nullopt).remote);
    EXPECT_EQ(ChooseBrowserPlace(std::nullopt).remote->url, "http://kept.example:4444");
}

TEST_F(WebDriverSettingTest, AKeptServerIsOwnerOnlyUsedByLaterStartsAndShownWithoutItsCredentials)
{
    const QString url = QStringLiteral("http://ann:s3cret@grid.example:4444/?browser=firefox");
    ASSERT_FALSE(KeepBrowser(url));
    EXPECT_EQ(kept(), url);
    EXPECT_TRUE(ownerOnly());
    // and stays so when another setting is written.
    QSettings().setValue(QStringLiteral("run/pauseWhileUserActive"), false);
    QSettings().sync();
    EXPECT_TRUE(ownerOnly());

    const auto later = ChooseBrowserPlace(std::nullopt);
    ASSERT_TRUE(later.remote);
    EXPECT_EQ(*later.remote, *WebDriverChoice(url).endpoint);
    ASSERT_EQ(later.notes.size(), 1);
    EXPECT_TRUE(later.notes[0].contains(QLatin1String("Firefox on http://grid.example:4444"))) << later.notes[0].toStdString();
    EXPECT_TRUE(later.notes[0].contains(QLatin1String("Browser dialog"))) << later.notes[0].toStdString();
    EXPECT_FALSE(later.notes[0].contains(QLatin1String("s3cret")));

    const KeptBrowser shown = ReadKeptBrowser();
    EXPECT_EQ(shown.url, QStringLiteral("http://***@grid.example:4444/?browser=firefox"));
    EXPECT_EQ(shown.name, QStringLiteral("Firefox on http://grid.example:4444"));

    ASSERT_FALSE(KeepBrowser(std::nullopt));
    EXPECT_FALSE(fileBytes().contains("webdriver")) << fileBytes().toStdString();
    EXPECT_FALSE(ChooseBrowserPlace(std::nullopt).remote);
    EXPECT_TRUE(ReadKeptBrowser().url.isEmpty());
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
        ASSERT_FALSE(KeepBrowser(url));
        ASSERT_FALSE(KeepBrowser(QString::fromUtf8(c.typed))) << c.typed;
        EXPECT_EQ(kept(), QString::fromUtf8(c.kept)) << c.typed;
    }
}

TEST_F(WebDriverSettingTest, ABadURLIsRefusedSayingWhyAndTheKeptOneStays)
{
    ASSERT_FALSE(KeepBrowser(QStringLiteral("http://ann:s3cret@grid.example:4444")));
    const QByteArray before = fileBytes();
    for (const char* bad : {"", "ftp://grid.example", "grid.example:4444", "http://grid example:4444", "http://***@"}) {
        const auto refused = KeepBrowser(QString::fromUtf8(bad));
        ASSERT_TRUE(refused) << bad;
        EXPECT_TRUE(refused->urlAtFault) << bad;
        EXPECT_FALSE(refused->why.isEmpty()) << bad;
        EXPECT_FALSE(refused->why.contains(QLatin1String("s3cret"))) << refused->why.toStdString();
        EXPECT_EQ(fileBytes(), before) << bad;
    }
}

TEST_F(WebDriverSettingTest, AKeptValueThatIsNoURLIsToldWithoutItsCredentialsAndTheLocalBrowserUsed)
{
    QSettings().setValue(QStringLiteral("browser/webdriver"), QStringLiteral("ftp://ann:s3cret@grid.example"));
    QSettings().sync();
    ASSERT_TRUE(QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner));
    const auto place = ChooseBrowserPlace(std::nullopt);
    EXPECT_FALSE(place.remote);
    ASSERT_EQ(place.notes.size(), 1);
    EXPECT_TRUE(place.notes[0].contains(QLatin1String("ftp://***@grid.example"))) << place.notes[0].toStdString();
    EXPECT_FALSE(place.notes[0].contains(QLatin1String("s3cret")));
    EXPECT_EQ(ReadKeptBrowser().url, QStringLiteral("ftp://***@grid.example"));
    EXPECT_TRUE(ReadKeptBrowser().name.isEmpty());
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
        QSettings().setValue(QStringLiteral("browser/webdriver"), QString::fromUtf8(c.url));
        QSettings().sync();
        ASSERT_TRUE(QFile::setPermissions(file(), everyone));
        const auto place = ChooseBrowserPlace(std::nullopt);
        EXPECT_TRUE(ownerOnly()) << c.url;
        ASSERT_EQ(place.notes.size(), c.notes) << c.url;
        EXPECT_FALSE(place.notes.join('\n').contains(QLatin1String("s3cret")));
        if (c.notes == 2) {
            EXPECT_TRUE(place.notes[0].contains(QLatin1String("now readable by its owner alone"))) << c.url;
        }
        EXPECT_TRUE(ChooseBrowserPlace(std::nullopt).notes.size() == 1) << "said once";
    }
    ASSERT_TRUE(QFile::setPermissions(file(), everyone));
    ASSERT_FALSE(KeepBrowser(std::nullopt));
    EXPECT_TRUE(ownerOnly()) << "every write leaves it owner-only";
}

TEST_F(WebDriverSettingTest, WithNoHomeForTheSettingsNothingIsReadOrWrittenAndKeepingSaysSo)
{
    ASSERT_FALSE(KeepBrowser(QStringLiteral("http://grid.example:4444")));
    const QByteArray before = fileBytes();
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    const auto kept = ChooseBrowserPlace(std::nullopt);
    const auto refused = KeepBrowser(QStringLiteral("http://other.example:4444"));
    qputenv("HOME", home);
    if (!config.isEmpty())
        qputenv("XDG_CONFIG_HOME", config);
    EXPECT_FALSE(kept.remote) << "a settings file was read";
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->urlAtFault);
    EXPECT_TRUE(refused->why.contains(QLatin1String("neither HOME nor XDG_CONFIG_HOME"))) << refused->why.toStdString();
    EXPECT_EQ(fileBytes(), before) << "the settings file was written";
}

} // namespace
} // namespace kestrova::app
