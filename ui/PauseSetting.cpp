#include "PauseSetting.h"

#include "KeptControl.h"

#include <QCheckBox>

namespace kestrova::ui {

void KeepPauseSetting(SettingsStore& store, QCheckBox& box)
{
    KeepSwitch(store, SettingsKey::PauseWhileUserActive, box);
}

} // namespace kestrova::ui
