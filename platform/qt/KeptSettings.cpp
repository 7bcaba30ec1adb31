/*
 * Writes changed settings through QSettings and narrows the file's permissions to its owner,
 * either after each write or on a file that already exists.
 */
#include "KeptSettings.h"

#include <QFile>
#include <QSettings>

namespace kestrova {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOthers =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

} // namespace

std::optional<QString> WriteKeptSettings(const std::vector<KeptValue>& values)
{
    QSettings settings;
    for (const auto& [key, value] : values) {
        if (value.isNull())
            settings.remove(key);
        else
            settings.setValue(key, value);
    }
    // Must come before the checks below: it brings the file up to date, and status() then tells
    // whether that worked.
    settings.sync();
    // QSettings writes a new file in the place of the old one, with the process's default mode.
    if (settings.status() == QSettings::NoError && QFile::setPermissions(settings.fileName(), kOwnerOnly))
        return std::nullopt;
    return settings.fileName();
}

bool MakeKeptSettingsOwnerOnly()
{
    const QString file = QSettings().fileName();
    // A file with mode 0644 has group and other read bits and is changed; one with 0600 is left
    // alone.
    if (!QFile::exists(file) || !(QFile::permissions(file) & kOthers))
        return false;
    return QFile::setPermissions(file, kOwnerOnly);
}

} // namespace kestrova
