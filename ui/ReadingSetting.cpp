#include "ReadingSetting.h"

#include "platform/qt/QtText.h"
#include "platform/qt/KeptSettings.h"
#include "platform/qt/SettingsHome.h"
#include "settings/Catalogue.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>

#include <cstdio>

namespace kestrova::ui {
namespace {

const QString kLikeAPersonKey = QStringLiteral("run/browseLikeAPerson");
const QString kDwellKey = QStringLiteral("run/secondsOnAPage");

std::optional<QString> Store(const QString& key, const QVariant& value, const char* what)
{
    if (!SettingsHaveAHome())
        return QStringLiteral("kestrova: %1; \"%2\" keeps its new value only until Kestrova ends.")
            .arg(QLatin1String(kNoSettingsHome), QLatin1String(what));
    const auto failed = WriteKeptSettings({{key, value}});
    if (!failed)
        return std::nullopt;
    return QStringLiteral("kestrova: cannot write the settings file %1; \"%2\" keeps its new value only until "
                          "Kestrova ends.")
        .arg(*failed, QLatin1String(what));
}

// The first failure to write is told, once.
void TellOnce(QWidget& control, bool& told, const std::optional<QString>& failed)
{
    if (!failed || told)
        return;
    told = true;
    std::fprintf(stderr, "%s\n", failed->toLocal8Bit().constData());
    control.setToolTip(*failed);
}

bool UsableDwell(const QString& text)
{
    return !WhyUnusable(SettingOf(Box::Dwell), text.toStdString(), true);
}

} // namespace

bool LoadLikeAPerson() { return SettingsHaveAHome() && QSettings().value(kLikeAPersonKey, false).toBool(); }

std::optional<QString> StoreLikeAPerson(bool on) { return Store(kLikeAPersonKey, on, "Browse like a person"); }

QString LoadDwell()
{
    const QString start = QtText(SettingOf(Box::Dwell).startText);
    if (!SettingsHaveAHome())
        return start;
    const QString kept = QSettings().value(kDwellKey, start).toString();
    return UsableDwell(kept) ? kept : start;
}

std::optional<QString> StoreDwell(const QString& text) { return Store(kDwellKey, text, "Seconds on a Page"); }

void KeepLikeAPersonSetting(QCheckBox& box)
{
    box.setChecked(LoadLikeAPerson());
    // clicked, not toggled: only the person's own changes are kept.
    QObject::connect(&box, &QCheckBox::clicked, &box,
                     [&box, told = false](bool on) mutable { TellOnce(box, told, StoreLikeAPerson(on)); });
}

void KeepDwellSetting(QLineEdit& box)
{
    box.setText(LoadDwell());
    // textEdited, not textChanged: only the person's own typing is kept, and only a usable text.
    QObject::connect(&box, &QLineEdit::textEdited, &box, [&box, told = false](const QString& text) mutable {
        if (UsableDwell(text))
            TellOnce(box, told, StoreDwell(text));
    });
}

} // namespace kestrova::ui
