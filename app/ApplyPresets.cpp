#include "ApplyPresets.h"

#include "settings/Catalogue.h"
#include "ui/MainWindow.h"
#include "ui/RunActions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

namespace kestrova::app {
namespace {

// The text lands in the box at once, as a paste would; the box's typing rule runs on the change.
std::optional<QString> TypeInto(QLineEdit& box, const QString& option, const QString& text)
{
    box.setText(text);
    if (box.text() == text)
        return std::nullopt;
    return TakenAsNote(option, text, box.text());
}

} // namespace

QString TakenAsNote(const QString& option, const QString& given, const QString& taken)
{
    return QStringLiteral("--%1 %2 is taken as %3, as the box allows.").arg(option, given, taken);
}

QStringList ApplyPresets(const Presets& presets, ui::MainWindow& window)
{
    if (presets.listFile)
        window.setListFile(*presets.listFile);
    QStringList notes;
    const auto typeIf = [&](const std::optional<QString>& text, Box box, const char* option) {
        if (!text)
            return;
        if (auto note = TypeInto(window.settingBox(box), QString::fromLatin1(option), *text))
            notes << *note;
    };
    typeIf(presets.hours, Box::BrowsingHours, "hours");
    typeIf(presets.minutes, Box::BrowsingMinutes, "minutes");
    typeIf(presets.dwell, Box::Dwell, "dwell");
    // Set by the program, not clicked: the settings file keeps what the person chose.
    if (presets.pauseWhileUsed)
        window.pauseBox().setChecked(*presets.pauseWhileUsed);
    if (presets.likeAPerson)
        window.likeAPersonBox().setChecked(*presets.likeAPerson);
    return notes;
}

void StartWhenShown(ui::MainWindow& window)
{
    QTimer::singleShot(0, &window.runActions().start(), &QAction::trigger);
}

} // namespace kestrova::app
