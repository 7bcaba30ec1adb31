#include "PauseSetting.h"

#include <QSettings>

namespace kestrova::ui {
namespace {

const QString kKey = QStringLiteral("run/pauseWhileUserActive");

} // namespace

bool LoadPauseWhileUserActive() { return QSettings().value(kKey, true).toBool(); }

void StorePauseWhileUserActive(bool on)
{
    QSettings settings;
    settings.setValue(kKey, on);
    // Written now, not when the program ends: Exit ends it without running any destructor.
    settings.sync();
}

} // namespace kestrova::ui
