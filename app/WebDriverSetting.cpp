#include "WebDriverSetting.h"

#include "platform/Failure.h"
#include "platform/qt/KeptSettings.h"
#include "platform/qt/SettingsHome.h"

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
    const auto failed = WriteKeptSettings({{kKey, endpoint.isEmpty() ? QVariant() : QVariant(endpoint)}});
    if (!failed)
        return std::nullopt;
    return QStringLiteral("The settings file %1 cannot be written.").arg(*failed);
}

QString KeptText()
{
    return SettingsHaveAHome() ? QSettings().value(kKey).toString() : QString();
}

// A user name with a password before the host: "http://ann:secret@grid:4444".
bool KeepsAPassword(const QString& url)
{
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    const qsizetype at = url.indexOf(QLatin1Char('@'));
    const qsizetype colon = url.indexOf(QLatin1Char(':'), scheme + 3);
    return scheme >= 0 && at > scheme && colon > scheme && colon < at;
}

} // namespace

BrowserPlace ChooseBrowserPlace(const std::optional<WebDriverChoice>& given)
{
    BrowserPlace place;
    // An older copy or a restored backup may have left the file readable by every account.
    if (SettingsHaveAHome() && MakeKeptSettingsOwnerOnly() && KeepsAPassword(KeptText()))
        place.notes << QStringLiteral("kestrova: the settings file %1 keeps a WebDriver server's password and could "
                                      "be read by other accounts; it is now readable by its owner alone.")
                           .arg(QSettings().fileName());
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
