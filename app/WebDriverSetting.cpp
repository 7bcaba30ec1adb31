#include "WebDriverSetting.h"

#include "platform/Failure.h"
#include "platform/qt/SettingsHome.h"

#include <QFile>
#include <QSettings>

namespace kestrova::app {
namespace {

const QString kKey = QStringLiteral("browser/webdriver");

std::optional<QString> Store(const std::optional<QString>& endpoint)
{
    if (!SettingsHaveAHome())
        return QStringLiteral("kestrova: %1; the WebDriver server holds for this launch only.")
            .arg(QLatin1String(kNoSettingsHome));
    QSettings settings;
    if (endpoint)
        settings.setValue(kKey, *endpoint);
    else
        settings.remove(kKey);
    settings.sync();
    // The URL may hold a password: the file is for its owner's eyes alone.
    if (settings.status() == QSettings::NoError
        && (!endpoint || QFile::setPermissions(settings.fileName(), QFile::ReadOwner | QFile::WriteOwner)))
        return std::nullopt;
    return QStringLiteral("kestrova: cannot write the settings file %1; the WebDriver server holds for this "
                          "launch only.")
        .arg(settings.fileName());
}

} // namespace

BrowserPlace ChooseBrowserPlace(const std::optional<WebDriverChoice>& given)
{
    BrowserPlace place;
    if (given) {
        if (auto failed = Store(given->endpoint ? std::optional(given->given) : std::nullopt))
            place.notes << *failed;
        place.remote = given->endpoint;
        return place;
    }
    if (!SettingsHaveAHome())
        return place;
    QSettings settings;
    const QString kept = settings.value(kKey).toString();
    if (kept.isEmpty())
        return place;
    try {
        place.remote = WebDriverChoice(kept).endpoint;
        place.notes << QStringLiteral("kestrova: the browser is %1, as kept in %2; --webdriver local goes back "
                                      "to this machine's browser.")
                           .arg(QString::fromStdString(RemoteBrowserName(*place.remote)), settings.fileName());
    } catch (const Failure& failure) {
        place.notes << QStringLiteral("kestrova: the WebDriver server kept in %1, %2, %3 This machine's browser "
                                      "is used.")
                           .arg(settings.fileName(),
                                QString::fromStdString(WithoutCredentials(kept.toStdString())),
                                QString::fromStdString(failure.what()));
    }
    return place;
}

} // namespace kestrova::app
