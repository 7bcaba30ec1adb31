#include "WebDriverSetting.h"

#include "platform/Failure.h"
#include "platform/qt/SettingsStore.h"

namespace kestrova::app {
namespace {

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

QString KeptText(const SettingsStore& store) { return store.text(SettingsKey::WebDriverServer); }

// The store's line as a sentence of the Browser page.
QString Sentence(QString line)
{
    if (!line.isEmpty())
        line[0] = line[0].toUpper();
    return line;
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

BrowserPlace ChooseBrowserPlace(const SettingsStore& store, const std::optional<WebDriverChoice>& given)
{
    BrowserPlace place;
    if (store.madeOwnerOnlyAtStart() && KeepsAPassword(KeptText(store)))
        place.notes << QStringLiteral("kestrova: the settings file %1 keeps a WebDriver server's password and could "
                                      "be read by other accounts; it is now readable by its owner alone.")
                           .arg(store.fileName());
    if (given) {
        place.remote = given->endpoint;
        return place;
    }
    const QString kept = KeptText(store);
    if (kept.isEmpty())
        return place;
    const QString file = store.fileName();
    try {
        place.remote = WebDriverChoice(kept).endpoint;
        place.notes << QStringLiteral("kestrova: the browser is %1, as kept in %2; the Settings window's Browser "
                                      "page, or --webdriver local for one start, goes back to this machine's "
                                      "browser.")
                           .arg(QString::fromStdString(RemoteBrowserName(*place.remote)), file);
    } catch (const Failure& failure) {
        place.notes << QStringLiteral("kestrova: the WebDriver server kept in %1, %2, %3 This machine's browser "
                                      "is used.")
                           .arg(file, Shown(kept), QString::fromStdString(failure.what()));
    }
    return place;
}

KeptBrowser ReadKeptBrowser(const SettingsStore& store)
{
    const QString kept = KeptText(store);
    KeptBrowser shown{Shown(kept), {}};
    try {
        if (const auto endpoint = WebDriverChoice(kept).endpoint)
            shown.name = QString::fromStdString(RemoteBrowserName(*endpoint));
    } catch (const Failure&) {
        // Shown as written: the Browser page marks it when the person tries to keep it.
    }
    return shown;
}

std::optional<NotKept> KeepBrowser(SettingsStore& store, const std::optional<QString>& typed)
{
    const QString text = typed ? WithKeptCredentials(typed->trimmed(), KeptText(store)) : QString();
    try {
        if (typed)
            ParseWebDriverEndpoint(text.toStdString());
    } catch (const Failure& failure) {
        return NotKept{true, QString::fromStdString(failure.what())};
    }
    if (auto failed = store.set(SettingsKey::WebDriverServer, text))
        return NotKept{false, Sentence(*failed)};
    return std::nullopt;
}

} // namespace kestrova::app
