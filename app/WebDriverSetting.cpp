#include "WebDriverSetting.h"

#include "platform/Failure.h"
#include "platform/qt/SettingsHome.h"

#include <QFile>
#include <QSettings>

namespace kestrova::app {
namespace {

const QString kKey = QStringLiteral("browser/webdriver");
const QString kHidden = QStringLiteral("***");

QString Shown(const QString& url) { return QString::fromStdString(WithoutCredentials(url.toStdString())); }

// `typed` with its "***" put back as the user name and password of `kept`, when `kept` has any.
QString WithKeptCredentials(const QString& typed, const QString& kept)
{
    const QString shown = Shown(kept);
    const qsizetype scheme = shown.indexOf(QLatin1String("://"));
    const qsizetype hidden = scheme < 0 ? -1 : scheme + 3;
    if (hidden < 0 || shown.mid(hidden, 4) != kHidden + QLatin1Char('@'))
        return typed;
    const QString credentials = kept.mid(hidden, kept.size() - shown.size() + kHidden.size());
    const qsizetype typedScheme = typed.indexOf(QLatin1String("://"));
    if (typedScheme < 0 || typed.mid(typedScheme + 3, 4) != kHidden + QLatin1Char('@'))
        return typed;
    return QString(typed).replace(typedScheme + 3, kHidden.size(), credentials);
}

std::optional<QString> Store(const QString& endpoint)
{
    if (!SettingsHaveAHome())
        return QStringLiteral("%1; the browser cannot be kept.").arg(QLatin1String(kNoSettingsHome));
    QSettings settings;
    if (endpoint.isEmpty())
        settings.remove(kKey);
    else
        settings.setValue(kKey, endpoint);
    settings.sync();
    // The URL may hold a password: the file is for its owner's eyes alone.
    if (settings.status() == QSettings::NoError
        && (endpoint.isEmpty() || QFile::setPermissions(settings.fileName(), QFile::ReadOwner | QFile::WriteOwner)))
        return std::nullopt;
    return QStringLiteral("The settings file %1 cannot be written.").arg(settings.fileName());
}

QString KeptText()
{
    return SettingsHaveAHome() ? QSettings().value(kKey).toString() : QString();
}

} // namespace

BrowserPlace ChooseBrowserPlace(const std::optional<WebDriverChoice>& given)
{
    BrowserPlace place;
    if (given) {
        place.remote = given->endpoint;
        return place;
    }
    const QString kept = KeptText();
    if (kept.isEmpty())
        return place;
    const QString file = QSettings().fileName();
    try {
        place.remote = WebDriverChoice(kept).endpoint;
        place.notes << QStringLiteral("kestrova: the browser is %1, as kept in %2; the Browser dialog, or "
                                      "--webdriver local for one start, goes back to this machine's browser.")
                           .arg(QString::fromStdString(RemoteBrowserName(*place.remote)), file);
    } catch (const Failure& failure) {
        place.notes << QStringLiteral("kestrova: the WebDriver server kept in %1, %2, %3 This machine's browser "
                                      "is used.")
                           .arg(file, Shown(kept), QString::fromStdString(failure.what()));
    }
    return place;
}

KeptBrowser ReadKeptBrowser()
{
    const QString kept = KeptText();
    KeptBrowser shown{Shown(kept), {}};
    try {
        if (const auto endpoint = WebDriverChoice(kept).endpoint)
            shown.name = QString::fromStdString(RemoteBrowserName(*endpoint));
    } catch (const Failure&) {
        // Shown as written: the dialog marks it when the person tries to keep it.
    }
    return shown;
}

std::optional<NotKept> KeepBrowser(const std::optional<QString>& typed)
{
    const QString text = typed ? WithKeptCredentials(typed->trimmed(), KeptText()) : QString();
    try {
        if (typed)
            ParseWebDriverEndpoint(text.toStdString());
    } catch (const Failure& failure) {
        return NotKept{true, QString::fromStdString(failure.what())};
    }
    if (auto failed = Store(text))
        return NotKept{false, *failed};
    return std::nullopt;
}

} // namespace kestrova::app
