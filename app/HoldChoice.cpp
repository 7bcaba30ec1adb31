#include "HoldChoice.h"

#include "platform/Failure.h"
#include "platform/qt/KeptSettings.h"
#include "platform/qt/SettingsHome.h"
#include "timing/ActiveHours.h"

#include <QSettings>

namespace kestrova::app {
namespace {

const QString kKeepActiveHours = QStringLiteral("run/keepActiveHours");
const QString kActiveHours = QStringLiteral("run/activeHours");
const QString kPauseOnBattery = QStringLiteral("run/pauseOnBattery");
const QString kPauseWhenFullScreen = QStringLiteral("run/pauseWhenFullScreen");

} // namespace

HoldChoice LoadHoldChoice(bool trayPresent)
{
    HoldChoice choice;
    choice.pauseWhenFullScreen = trayPresent;
    if (!SettingsHaveAHome())
        return choice;
    const QSettings settings;
    choice.activeHours = settings.value(kActiveHours).toString().toStdString();
    choice.keepActiveHours = settings.value(kKeepActiveHours, false).toBool();
    choice.pauseOnBattery = settings.value(kPauseOnBattery, false).toBool();
    choice.pauseWhenFullScreen = settings.value(kPauseWhenFullScreen, trayPresent).toBool();
    try {
        choice.activeHours = ActiveHours::parse(choice.activeHours).text();
    } catch (const Failure&) {
        choice.keepActiveHours = false; // edited by hand: the dialog shows it and says what is wrong
    }
    return choice;
}

std::optional<QString> StoreHoldChoice(const HoldChoice& choice)
{
    if (!SettingsHaveAHome())
        return QStringLiteral("kestrova: %1; the holds keep their new state only until Kestrova ends.")
            .arg(QLatin1String(kNoSettingsHome));
    const auto failed = WriteKeptSettings({{kKeepActiveHours, choice.keepActiveHours},
                                           {kActiveHours, QString::fromStdString(choice.activeHours)},
                                           {kPauseOnBattery, choice.pauseOnBattery},
                                           {kPauseWhenFullScreen, choice.pauseWhenFullScreen}});
    if (!failed)
        return std::nullopt;
    return QStringLiteral("kestrova: cannot write the settings file %1; the holds keep their new state only until "
                          "Kestrova ends.")
        .arg(*failed);
}

HoldChoice WithPresets(HoldChoice choice, const Presets& presets)
{
    choice.keepActiveHours = presets.keepActiveHours.value_or(choice.keepActiveHours);
    if (presets.activeHours)
        choice.activeHours = presets.activeHours->toStdString();
    choice.pauseOnBattery = presets.pauseOnBattery.value_or(choice.pauseOnBattery);
    choice.pauseWhenFullScreen = presets.pauseWhenFullScreen.value_or(choice.pauseWhenFullScreen);
    return choice;
}

} // namespace kestrova::app
