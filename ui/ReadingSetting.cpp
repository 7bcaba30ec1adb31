#include "ReadingSetting.h"

#include "KeptControl.h"

#include "platform/qt/QtText.h"
#include "settings/Catalogue.h"

#include <QCheckBox>
#include <QLineEdit>

namespace kestrova::ui {
namespace {

bool UsableDwell(const QString& text) { return !WhyUnusable(SettingOf(Box::Dwell), text.toStdString(), true); }

QString StartDwell() { return QtText(SettingOf(Box::Dwell).startText); }

} // namespace

void KeepLikeAPersonSetting(SettingsStore& store, QCheckBox& box)
{
    KeepSwitch(store, SettingsKey::BrowseLikeAPerson, box);
}

void KeepDwellSetting(SettingsStore& store, QLineEdit& box)
{
    KeepText(store, SettingsKey::SecondsOnAPage, box, StartDwell(), UsableDwell);
}

} // namespace kestrova::ui
