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
    QString fileText() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

    QTemporaryDir m_home;
};

TEST_F(WebDriverSettingTest, AGivenServerIsKeptForLaterLaunchesUntilLocal)
{
    const QString url = QStringLiteral("http://ann:s3cret@grid.example:4444/?browser=firefox");
    const auto given = ChooseBrowserPlace(url);
    ASSERT_TRUE(given.remote);
    EXPECT_EQ(given.remote->url, "http://grid.example:4444");
    EXPECT_TRUE(given.notes.isEmpty()) << given.notes.join('\n').toStdString();
    // It holds a password: for its owner's eyes alone.
    const auto ownerOnly = [this] {
        return (QFile::permissions(file()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
               == QFile::Permissions();
    };
    EXPECT_TRUE(ownerOnly());
    // and stays so when another setting is written.
    QSettings().setValue(QStringLiteral("run/pauseWhileUserActive"), false);
    QSettings().sync();
    EXPECT_TRUE(ownerOnly());

    const auto later = ChooseBrowserPlace(std::nullopt);
    ASSERT_TRUE(later.remote);
    EXPECT_EQ(*later.remote, *given.remote);
    ASSERT_EQ(later.notes.size(), 1);
    EXPECT_TRUE(later.notes[0].contains(QLatin1String("Firefox on http://grid.example:4444"))) << later.notes[0].toStdString();
    EXPECT_TRUE(later.notes[0].contains(QLatin1String("--webdriver local"))) << later.notes[0].toStdString();
    EXPECT_FALSE(later.notes[0].contains(QLatin1String("s3cret")));

    EXPECT_FALSE(ChooseBrowserPlace(QString()).remote);
    EXPECT_FALSE(fileText().contains(QLatin1String("webdriver"))) << fileText().toStdString();
    const auto local = ChooseBrowserPlace(std::nullopt);
    EXPECT_FALSE(local.remote);
    EXPECT_TRUE(local.notes.isEmpty());
}

TEST_F(WebDriverSettingTest, AKeptValueThatIsNoURLIsToldWithoutItsCredentialsAndTheLocalBrowserUsed)
{
    QSettings().setValue(QStringLiteral("browser/webdriver"), QStringLiteral("ftp://ann:s3cret@grid.example"));
    QSettings().sync();
    const auto place = ChooseBrowserPlace(std::nullopt);
    EXPECT_FALSE(place.remote);
    ASSERT_EQ(place.notes.size(), 1);
    EXPECT_TRUE(place.notes[0].contains(QLatin1String("ftp://***@grid.example"))) << place.notes[0].toStdString();
    EXPECT_FALSE(place.notes[0].contains(QLatin1String("s3cret")));
}

TEST_F(WebDriverSettingTest, WithNoHomeForTheSettingsNothingIsReadOrWrittenAndTheNoteSaysSo)
{
    ASSERT_FALSE(ChooseBrowserPlace(QStringLiteral("http://grid.example:4444")).notes.size());
    ASSERT_TRUE(QFile::exists(file()));
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    const auto kept = ChooseBrowserPlace(std::nullopt);
    const auto given = ChooseBrowserPlace(QStringLiteral("http://other.example:4444"));
    qputenv("HOME", home);
    if (!config.isEmpty())
        qputenv("XDG_CONFIG_HOME", config);
    EXPECT_FALSE(kept.remote) << "a settings file was read";
    ASSERT_EQ(given.notes.size(), 1);
    EXPECT_TRUE(given.notes[0].contains(QLatin1String("neither HOME nor XDG_CONFIG_HOME"))) << given.notes[0].toStdString();
    EXPECT_TRUE(fileText().contains(QLatin1String("grid.example"))) << "the settings file was written";
}

} // namespace
} // namespace kestrova::app
