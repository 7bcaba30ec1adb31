#include "PauseSetting.h"

#include "platform/qt/KeptSettings.h"
#include "platform/qt/SettingsHome.h"

#include <QCheckBox>
#include <QSettings>

#include <cstdio>

namespace kestrova::ui {
namespace {

const QString kKey = QStringLiteral("run/pauseWhileUserActive");

} // namespace

bool LoadPauseWhileUserActive() { return SettingsHaveAHome() ? QSettings().value(kKey, true).toBool() : true; }

std::optional<QString> StorePauseWhileUserActive(bool on)
{
    if (!SettingsHaveAHome())
        return QStringLiteral("kestrova: %1; \"Pause while I use the computer\" keeps its new state only until "
                              "Kestrova ends.")
            .arg(QLatin1String(kNoSettingsHome));
    const auto failed = WriteKeptSettings({{kKey, on}});
    if (!failed)
        return std::nullopt;
    return QStringLiteral("kestrova: cannot write the settings file %1; \"Pause while I use the computer\" "
                          "keeps its new state only until Kestrova ends.")
        .arg(*failed);
}

void KeepPauseSetting(QCheckBox& box)
{
    box.setChecked(LoadPauseWhileUserActive());
    // clicked, not toggled: only the person's own changes are kept.
    QObject::connect(&box, &QCheckBox::clicked, &box, [&box, told = false](bool on) mutable {
        const auto failed = StorePauseWhileUserActive(on);
        if (!failed || told)
            return;
        told = true;
        std::fprintf(stderr, "%s\n", failed->toLocal8Bit().constData());
        box.setToolTip(*failed);
    });
}

} // namespace kestrova::ui
