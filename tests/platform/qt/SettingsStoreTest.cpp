// The one store of kept settings, on a real settings file in a configuration folder of the test's
// own: start values, the files earlier Kestrovas wrote, owner-only writes, and a file that cannot
// be written told once.
#include "platform/qt/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace kestrova {
namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kReadableByAll = kOwnerOnly | QFile::ReadGroup | QFile::ReadOther;

// The file's mode bits, as `ls -l` shows them.
unsigned ModeOf(const QString& path)
{
    struct stat status {};
    return ::stat(path.toLocal8Bit().constData(), &status) == 0 ? status.st_mode & 07777u : 0u;
}

class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        ::setenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit().constData(), 1);
    }

    QString file() const { return m_config.filePath(QStringLiteral("kestrova/kestrova.conf")); }
    QByteArray fileBytes() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Written as a person or an earlier Kestrova left it, before the store first reads it.
    void writeFile(const QByteArray& text, QFile::Permissions mode = kOwnerOnly) const
    {
        ASSERT_TRUE(QDir(m_config.path()).mkpath(QStringLiteral("kestrova")));
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        ASSERT_TRUE(QFile::setPermissions(file(), mode));
    }

    QTemporaryDir m_config;
    QStringList m_reported;
    SettingsStore::Report report = [this](const QString& line) { m_reported << line; };
};

TEST_F(SettingsStoreTest, WithNothingKeptEverySettingHasItsStartValueAndReadingWritesNothing)
{
    SettingsStore store(report);
    std::set<std::string_view> fileKeys;
    for (const KeptSetting& setting : KeptSettings()) {
        EXPECT_FALSE(store.isKept(setting.key)) << setting.fileKey;
        EXPECT_TRUE(fileKeys.insert(setting.fileKey).second) << "two settings share " << setting.fileKey;
        if (setting.kind == KeptSetting::Kind::Switch)
            EXPECT_EQ(store.isOn(setting.key), setting.startOn) << setting.fileKey;
        else
            EXPECT_TRUE(store.text(setting.key).isEmpty()) << setting.fileKey;
    }
    EXPECT_TRUE(store.isOn(SettingsKey::PauseWhileUserActive));
    EXPECT_TRUE(store.isOn(SettingsKey::KeepScreenAwake));
    EXPECT_FALSE(store.isOn(SettingsKey::StartWithSession));
    EXPECT_FALSE(store.isOn(SettingsKey::StartRunWithSession));
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_FALSE(store.madeOwnerOnlyAtStart());
    // Taking out a text that no file keeps is no failure.
    EXPECT_FALSE(store.set(SettingsKey::WebDriverServer, QString()));
    EXPECT_TRUE(m_reported.isEmpty());
}

// The keys and value forms of the files people have: read as they stand, and written back so.
TEST_F(SettingsStoreTest, AFileAnEarlierKestrovaWroteIsReadAndWrittenInItsOwnForm)
{
    writeFile("[browser]\n"
              "webdriver=http://ann:s3cret@grid.example:4444\n\n"
              "[run]\n"
              "activeHours=\"Mon-Fri 08:30-17:30, Sat 10:00-12:00\"\n"
              "browseLikeAPerson=true\n"
              "keepActiveHours=true\n"
              "pauseOnBattery=false\n"
              "pauseWhenFullScreen=false\n"
              "pauseWhileUserActive=false\n"
              "secondsOnAPage=45\n");
    SettingsStore store(report);
    EXPECT_EQ(store.text(SettingsKey::WebDriverServer), "http://ann:s3cret@grid.example:4444");
    EXPECT_EQ(store.text(SettingsKey::ActiveHours), "Mon-Fri 08:30-17:30, Sat 10:00-12:00");
    EXPECT_TRUE(store.isOn(SettingsKey::BrowseLikeAPerson));
    EXPECT_TRUE(store.isOn(SettingsKey::KeepActiveHours));
    EXPECT_FALSE(store.isOn(SettingsKey::PauseOnBattery));
    EXPECT_TRUE(store.isKept(SettingsKey::PauseWhenFullScreen));
    EXPECT_FALSE(store.isOn(SettingsKey::PauseWhenFullScreen));
    EXPECT_FALSE(store.isOn(SettingsKey::PauseWhileUserActive));
    EXPECT_EQ(store.text(SettingsKey::SecondsOnAPage), "45");

    ASSERT_FALSE(store.set({{SettingsKey::PauseWhileUserActive, true}, {SettingsKey::SecondsOnAPage, "30"}}));
    ASSERT_FALSE(store.set(SettingsKey::WebDriverServer, QString()));
    const QByteArray written = fileBytes();
    EXPECT_NE(written.indexOf("pauseWhileUserActive=true"), -1) << written.toStdString();
    EXPECT_NE(written.indexOf("secondsOnAPage=30"), -1) << written.toStdString();
    EXPECT_NE(written.indexOf("activeHours=\"Mon-Fri 08:30-17:30, Sat 10:00-12:00\""), -1) << written.toStdString();
    EXPECT_EQ(written.indexOf("webdriver"), -1) << "an empty text stays in the file: " << written.toStdString();
    EXPECT_TRUE(m_reported.isEmpty());
}

TEST_F(SettingsStoreTest, AValueEditedByHandIntoNoStateReadsAsTheStartValue)
{
    writeFile("[run]\n"
              "pauseWhileUserActive=maybe\n"
              "browseLikeAPerson=1\n"
              "pauseOnBattery=TRUE\n"
              "keepActiveHours=\n"
              "activeHours=Mon 08:00-09:00, Tue 10:00-11:00\n");
    const SettingsStore store(report);
    EXPECT_TRUE(store.isOn(SettingsKey::PauseWhileUserActive));
    EXPECT_FALSE(store.isKept(SettingsKey::PauseWhileUserActive));
    EXPECT_TRUE(store.isOn(SettingsKey::BrowseLikeAPerson));
    EXPECT_TRUE(store.isOn(SettingsKey::PauseOnBattery));
    EXPECT_FALSE(store.isOn(SettingsKey::KeepActiveHours));
    // Its comma, without the quotes the store writes, makes a list of it.
    EXPECT_EQ(store.text(SettingsKey::ActiveHours), "Mon 08:00-09:00, Tue 10:00-11:00");
}

TEST_F(SettingsStoreTest, EveryWriteLeavesTheFileOwnerOnlyAndOneFoundOpenToOthersIsMadeSoAtStart)
{
    {
        SettingsStore first(report);
        ASSERT_FALSE(first.set(SettingsKey::BrowseLikeAPerson, true));
        EXPECT_EQ(ModeOf(file()), 0600u) << "a new file";
        EXPECT_EQ(ModeOf(QFileInfo(file()).absolutePath()), 0700u)
            << "a new folder: the file is written anew there before it is made owner-only";
    }
    // A folder another program or an earlier Kestrova made open to others is closed at a write.
    ASSERT_TRUE(QFile::setPermissions(QFileInfo(file()).absolutePath(),
                                      kReadableByAll | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    ASSERT_FALSE(SettingsStore(report).set(SettingsKey::BrowseLikeAPerson, false));
    EXPECT_EQ(ModeOf(QFileInfo(file()).absolutePath()), 0700u);
    ASSERT_TRUE(QFile::setPermissions(file(), kReadableByAll));
    SettingsStore store(report);
    EXPECT_TRUE(store.madeOwnerOnlyAtStart());
    EXPECT_EQ(ModeOf(file()), 0600u);
    EXPECT_FALSE(SettingsStore(report).madeOwnerOnlyAtStart()) << "owner-only already";

    const struct {
        const char* what;
        std::vector<SettingsStore::Change> changes;
    } writes[] = {
        {"a switch", {{SettingsKey::PauseOnBattery, true}}},
        {"a text", {{SettingsKey::WebDriverServer, "http://ann:s3cret@grid.example:4444"}}},
        {"a text taken out", {{SettingsKey::WebDriverServer, ""}}},
        {"several together", {{SettingsKey::KeepActiveHours, true}, {SettingsKey::ActiveHours, "Sat 22:00-02:00"}}},
    };
    for (const auto& w : writes) {
        ASSERT_TRUE(QFile::setPermissions(file(), kReadableByAll));
        ASSERT_FALSE(store.set(w.changes)) << w.what;
        EXPECT_EQ(ModeOf(file()), 0600u) << w.what;
    }
    EXPECT_TRUE(m_reported.isEmpty());
}

// A switch kept for the first time is a change even at its start value: a window may have shown
// another in its place (the full-screen hold is on where a tray is present).
TEST_F(SettingsStoreTest, EachChangeIsSignalledOnceByItsKeyAndAnEqualKeptValueIsNoChange)
{
    SettingsStore store(report);
    std::vector<SettingsKey> changed;
    QObject::connect(&store, &SettingsStore::changed, [&changed](SettingsKey key) { changed.push_back(key); });
    ASSERT_FALSE(store.set(SettingsKey::PauseWhileUserActive, true)); // its start value, kept now
    ASSERT_FALSE(store.set(SettingsKey::PauseWhileUserActive, true));
    ASSERT_FALSE(store.set({{SettingsKey::PauseWhileUserActive, false}, {SettingsKey::ActiveHours, "Mon 09:00-10:00"},
                            {SettingsKey::PauseOnBattery, false}}));
    ASSERT_FALSE(store.set({{SettingsKey::ActiveHours, QStringLiteral("Mon 09:00-10:00")}, {SettingsKey::PauseOnBattery, false}}));
    EXPECT_EQ(changed, (std::vector{SettingsKey::PauseWhileUserActive, SettingsKey::PauseWhileUserActive,
                                    SettingsKey::ActiveHours, SettingsKey::PauseOnBattery}));
    EXPECT_FALSE(store.isOn(SettingsKey::PauseWhileUserActive));
}

// However many settings change, a file that cannot be written is told once a run; each change
// holds until the program ends, and the file is left as it was.
TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenIsReportedOnceAndTheChangesHoldForThisRun)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        QFile::Permissions folderMode;
        bool fileForFolder; // root writes into a read-only folder
    } places[] = {
        {"a file where the program's folder goes", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, true},
        {"a read-only folder", QFile::ReadOwner | QFile::ExeOwner, false},
    };
    for (const auto& place : places) {
        if (root && !place.fileForFolder)
            continue;
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        // Qt reads the folder from the environment once a process.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        if (place.fileForFolder) {
            QFile blocker(config.filePath(QStringLiteral("kestrova")));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("kestrova")));
        }
        ASSERT_TRUE(QFile::setPermissions(config.path(), place.folderMode));
        m_reported.clear();

        SettingsStore store(report);
        for (int round = 0; round < 3; ++round) {
            const bool on = round % 2 == 0;
            EXPECT_TRUE(store.set(SettingsKey::PauseWhileUserActive, !on)) << place.what;
            EXPECT_TRUE(store.set(SettingsKey::SecondsOnAPage, QString::number(30 + round))) << place.what;
            EXPECT_TRUE(store.set({{SettingsKey::KeepActiveHours, on}, {SettingsKey::ActiveHours, "Mon 09:00-10:00"}}));
            EXPECT_TRUE(store.set(SettingsKey::WebDriverServer, QStringLiteral("http://grid.example:4444")));
            EXPECT_EQ(store.isOn(SettingsKey::PauseWhileUserActive), !on) << place.what;
            EXPECT_EQ(store.text(SettingsKey::SecondsOnAPage), QString::number(30 + round)) << place.what;
        }
        ASSERT_EQ(m_reported.size(), 1) << place.what << ": " << m_reported.join('\n').toStdString();
        EXPECT_TRUE(m_reported[0].contains(QLatin1String("cannot write the settings file ") + store.fileName()))
            << m_reported[0].toStdString();
        EXPECT_TRUE(store.hasAccessError());
        EXPECT_EQ(store.accessError(), m_reported[0]);
        ASSERT_TRUE(QFile::setPermissions(config.path(), kOwnerOnly | QFile::ExeOwner));
        EXPECT_FALSE(QFile::exists(store.fileName())) << place.what;
    }
}

TEST_F(SettingsStoreTest, WithNoHomeForTheSettingsNothingIsReadOrWrittenAndTheFirstChangeSaysSo)
{
    writeFile("[run]\npauseWhileUserActive=false\n");
    const QByteArray before = fileBytes();
    const QByteArray home = qgetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/", 1);
    SettingsStore store(report);
    qputenv("HOME", home);
    ::setenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit().constData(), 1);

    EXPECT_TRUE(store.isOn(SettingsKey::PauseWhileUserActive)) << "a settings file was read";
    EXPECT_TRUE(store.set(SettingsKey::PauseWhileUserActive, false));
    EXPECT_TRUE(store.set(SettingsKey::BrowseLikeAPerson, true));
    EXPECT_FALSE(store.isOn(SettingsKey::PauseWhileUserActive)) << "the change holds for this run";
    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_TRUE(m_reported[0].contains(QLatin1String("neither HOME nor XDG_CONFIG_HOME"))) << m_reported[0].toStdString();
    EXPECT_EQ(fileBytes(), before) << "the settings file was written";
}

// A relative XDG_CONFIG_HOME names no folder: the file is the one in HOME, never one under
// whatever folder the program was started in.
TEST_F(SettingsStoreTest, ARelativeConfigHomeLeavesTheFileInHomeAndNoneInTheStartingFolder)
{
    QTemporaryDir home;
    QTemporaryDir startedIn;
    const QByteArray oldHome = qgetenv("HOME");
    const auto oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(startedIn.path().toStdString());
    ::setenv("XDG_CONFIG_HOME", "relative-config", 1);
    qputenv("HOME", home.path().toLocal8Bit());
    {
        SettingsStore store(report);
        EXPECT_EQ(store.set(SettingsKey::BrowseLikeAPerson, true), std::nullopt);
        EXPECT_EQ(store.fileName().toStdString(),
                  home.filePath(QStringLiteral(".config/kestrova/kestrova.conf")).toStdString());
    }
    std::filesystem::current_path(oldFolder);
    qputenv("HOME", oldHome);
    ::setenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit().constData(), 1);

    const QString kept = home.filePath(QStringLiteral(".config/kestrova/kestrova.conf"));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(ModeOf(kept), 0600u);
    EXPECT_FALSE(QFile::exists(startedIn.filePath(QStringLiteral("relative-config"))))
        << "a settings folder was made in the folder the program started in";
    EXPECT_TRUE(m_reported.isEmpty());
}

} // namespace
} // namespace kestrova
