#include "HoldChoice.h"

#include "platform/Failure.h"
#include "platform/qt/SettingsStore.h"
#include "timing/ActiveHours.h"

namespace kestrova::app {

HoldChoice LoadHoldChoice(const SettingsStore& store, bool trayPresent)
{
    HoldChoice choice;
    choice.activeHours = store.text(SettingsKey::ActiveHours).toStdString();
    choice.keepActiveHours = store.isOn(SettingsKey::KeepActiveHours);
    choice.pauseOnBattery = store.isOn(SettingsKey::PauseOnBattery);
    choice.pauseWhenFullScreen = store.isKept(SettingsKey::PauseWhenFullScreen)
                                     ? store.isOn(SettingsKey::PauseWhenFullScreen)
                                     : trayPresent;
    try {
        choice.activeHours = ActiveHours::parse(choice.activeHours).text();
    } catch (const Failure&) {
        choice.keepActiveHours = false; // edited by hand: the Settings window shows it and says what is wrong
    }
    return choice;
}

std::optional<QString> StoreHoldChoice(SettingsStore& store, const HoldChoice& choice)
{
    return store.set({{SettingsKey::KeepActiveHours, choice.keepActiveHours},
                      {SettingsKey::ActiveHours, QString::fromStdString(choice.activeHours)},
                      {SettingsKey::PauseOnBattery, choice.pauseOnBattery},
                      {SettingsKey::PauseWhenFullScreen, choice.pauseWhenFullScreen}});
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
