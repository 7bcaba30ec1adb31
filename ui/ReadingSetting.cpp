#include "ReadingSetting.h"

#include "KeptControl.h"

#include "platform/qt/QtText.h"
#include "settings/Catalogue.h"

#include <QLineEdit>

namespace kestrova::ui {
namespace {

bool UsableDwell(const QString& text) { return !WhyUnusable(SettingOf(Box::Dwell), text.toStdString(), true); }

QString StartDwell() { return QtText(SettingOf(Box::Dwell).startText); }

} // namespace

void KeepDwellSetting(SettingsStore& store, QLineEdit& box)
{
    KeepText(store, SettingsKey::SecondsOnAPage, box, StartDwell(), UsableDwell);
}

} // namespace kestrova::ui
