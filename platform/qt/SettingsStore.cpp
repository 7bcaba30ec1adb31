#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <array>
#include <cstdlib>

namespace kestrova {
namespace {

using Kind = KeptSetting::Kind;

constexpr std::array kSettings{
    KeptSetting{SettingsKey::PauseWhileUserActive, "run/pauseWhileUserActive", Kind::Switch, true,
                "Pause while I use the computer"},
    KeptSetting{SettingsKey::BrowseLikeAPerson, "run/browseLikeAPerson", Kind::Switch, false, "Browse like a person"},
    KeptSetting{SettingsKey::SecondsOnAPage, "run/secondsOnAPage", Kind::Text, false, "Seconds on a Page"},
    KeptSetting{SettingsKey::KeepActiveHours, "run/keepActiveHours", Kind::Switch, false, "Keep to active hours"},
    KeptSetting{SettingsKey::ActiveHours, "run/activeHours", Kind::Text, false, "Active hours"},
    KeptSetting{SettingsKey::PauseOnBattery, "run/pauseOnBattery", Kind::Switch, false, "Pause on battery"},
    // Where a tray is present the holds start it on: the file alone cannot know.
    KeptSetting{SettingsKey::PauseWhenFullScreen, "run/pauseWhenFullScreen", Kind::Switch, false,
                "Pause while another program is full screen"},
    KeptSetting{SettingsKey::WebDriverServer, "browser/webdriver", Kind::Text, false, "WebDriver server"},
    KeptSetting{SettingsKey::KeepScreenAwake, "desktop/keepScreenAwake", Kind::Switch, true,
                "Keep the screen awake during a run"},
    KeptSetting{SettingsKey::StartWithSession, "desktop/startWithSession", Kind::Switch, false,
                "Start Kestrova with my session"},
    KeptSetting{SettingsKey::StartRunWithSession, "desktop/startRunWithSession", Kind::Switch, false,
                "Start a run at once"},
};

constexpr bool InKeyOrder()
{
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        if (static_cast<std::size_t>(kSettings[i].key) != i)
            return false;
    return true;
}
static_assert(InKeyOrder(), "KeptSettingOf looks a key up by its place");

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOthers =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

QString CannotWrite(const QString& file)
{
    return QStringLiteral("cannot write the settings file %1, so settings changed now are not kept for the next "
                          "start.")
        .arg(file);
}

// The folder made if need be, and closed to the group and others; what its owner may do is left
// as it is (a folder made read-only on purpose stays so).
bool FolderOfOwnerAlone(const QString& folder)
{
    return QDir().mkpath(folder) && QFile::setPermissions(folder, QFile::permissions(folder) & ~kOthers);
}

// Qt finds the file under XDG_CONFIG_HOME, else under HOME; with neither it would fall back to the
// root folder, which is nobody's place for a user's settings.
bool SettingsHaveAHome()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    return (config && config[0] == '/') || (home && home[0] == '/' && home[1] != '\0');
}

// Named here rather than taken from the application, so that the store does not depend on who
// set the application's names, or when.
QSettings File()
{
    // Qt would take a relative XDG_CONFIG_HOME from the folder the program started in; as the base
    // directory rules have it, such a one names no folder, and the file is the one in HOME.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] != '\0' && config[0] != '/') {
        const char* home = std::getenv("HOME");
        return QSettings(QFile::decodeName(home ? home : "") + QStringLiteral("/.config/kestrova/kestrova.conf"),
                         QSettings::IniFormat);
    }
    return QSettings(QStringLiteral("kestrova"), QStringLiteral("kestrova"));
}

QString FileKey(SettingsKey key) { return QString::fromLatin1(KeptSettingOf(key).fileKey); }

// As the file keeps it; a state edited by hand into something else is no state at all.
std::optional<bool> SwitchState(const QVariant& raw)
{
    if (raw.typeId() == QMetaType::Bool)
        return raw.toBool();
    const QString text = raw.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

QString Text(const QVariant& raw)
{
    // A text with a comma, edited by hand without its quotes, reads as a list.
    if (raw.typeId() == QMetaType::QStringList)
        return raw.toStringList().join(QLatin1String(", "));
    return raw.toString();
}

} // namespace

std::span<const KeptSetting> KeptSettings() { return kSettings; }

const KeptSetting& KeptSettingOf(SettingsKey key) { return kSettings.at(static_cast<std::size_t>(key)); }

SettingsStore::SettingsStore(Report report) : m_report(std::move(report)), m_hasAHome(SettingsHaveAHome())
{
    // An older copy or a restored backup may have left the file readable by every account.
    const QString file = fileName();
    if (m_hasAHome && QFile::exists(file) && (QFile::permissions(file) & kOthers))
        m_madeOwnerOnly = QFile::setPermissions(file, kOwnerOnly);
}

QString SettingsStore::fileName() const { return File().fileName(); }

QVariant SettingsStore::value(SettingsKey key) const
{
    if (const auto unwritten = m_unwritten.find(key); unwritten != m_unwritten.end())
        return unwritten->second;
    if (!m_hasAHome)
        return {};
    return File().value(FileKey(key));
}

bool SettingsStore::isOn(SettingsKey key) const
{
    return SwitchState(value(key)).value_or(KeptSettingOf(key).startOn);
}

QString SettingsStore::text(SettingsKey key) const { return Text(value(key)); }

bool SettingsStore::isKept(SettingsKey key) const
{
    const QVariant kept = value(key);
    if (KeptSettingOf(key).kind == Kind::Switch)
        return SwitchState(kept).has_value();
    return !Text(kept).isEmpty();
}

std::optional<QString> SettingsStore::set(const std::vector<Change>& changes)
{
    std::vector<SettingsKey> newValues;
    for (const auto& [key, value] : changes) {
        // A switch kept where the file kept none is news too: what showed it until now may have
        // stood in for it with another value than its start value.
        const bool differs = KeptSettingOf(key).kind == Kind::Switch ? isOn(key) != value.toBool() || !isKept(key)
                                                                     : text(key) != value.toString();
        if (differs)
            newValues.push_back(key);
    }
    const auto failed = write(changes);
    for (const auto& [key, value] : changes) {
        if (failed)
            m_unwritten[key] = KeptSettingOf(key).kind == Kind::Switch ? QVariant(value.toBool())
                                                                       : QVariant(value.toString());
        else
            m_unwritten.erase(key);
    }
    if (failed && m_accessError.isEmpty()) {
        m_accessError = *failed;
        if (m_report)
            m_report(m_accessError);
    }
    for (const SettingsKey key : newValues)
        emit changed(key);
    return failed;
}

std::optional<QString> SettingsStore::write(const std::vector<Change>& changes) const
{
    if (!m_hasAHome)
        return QStringLiteral("neither HOME nor XDG_CONFIG_HOME names a folder, so no settings file is read or "
                              "written, and settings changed now are not kept for the next start.");
    QSettings settings = File();
    // QSettings writes a new file beside the old one with the process's default mode, and puts it in
    // its place; it is made owner-only only then. In a folder that only its owner may enter, nobody
    // else can read it meanwhile.
    const QString file = settings.fileName();
    const QString folder = QFileInfo(file).absolutePath();
    if (!FolderOfOwnerAlone(folder))
        return CannotWrite(file);
    for (const auto& [key, value] : changes) {
        if (KeptSettingOf(key).kind == Kind::Switch)
            settings.setValue(FileKey(key), value.toBool());
        else if (value.toString().isEmpty())
            settings.remove(FileKey(key));
        else
            settings.setValue(FileKey(key), value.toString());
    }
    settings.sync();
    // With nothing to keep it writes no file.
    if (settings.status() == QSettings::NoError && (!QFile::exists(file) || QFile::setPermissions(file, kOwnerOnly)))
        return std::nullopt;
    return CannotWrite(file);
}

} // namespace kestrova
