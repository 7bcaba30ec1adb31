#include "ApplyPresets.h"

#include "platform/qt/QtText.h"
#include "settings/Catalogue.h"
#include "ui/MainWindow.h"
#include "ui/PauseSetting.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kestrova::app {
namespace {

// The text lands in the box at once, as a paste would; the box's typing rule runs on the change.
std::optional<QString> TypeInto(ui::MainWindow& window, std::string_view box, const QString& option, const QString& text)
{
    auto* edit = window.findChild<QLineEdit*>(QtText(box));
    edit->setText(text);
    if (edit->text() == text)
        return std::nullopt;
    return QStringLiteral("kestrova: --%1 %2 is taken as %3, as the box allows.").arg(option, text, edit->text());
}

} // namespace

QStringList ApplyPresets(const Presets& presets, ui::MainWindow& window)
{
    if (presets.listFile)
        window.setListFile(*presets.listFile);
    QStringList notes;
    const auto typeIf = [&](const std::optional<QString>& text, std::string_view box, const char* option) {
        if (!text)
            return;
        if (auto note = TypeInto(window, box, QString::fromLatin1(option), *text))
            notes << *note;
    };
    typeIf(presets.hours, SettingOf(Box::BrowsingHours).name, "hours");
    typeIf(presets.minutes, SettingOf(Box::BrowsingMinutes).name, "minutes");
    // Set by the program, not clicked: the settings file keeps what the person chose.
    if (presets.pauseWhileUsed)
        window.findChild<QCheckBox*>(QtText(ui::kPauseWhileUsed))->setChecked(*presets.pauseWhileUsed);
    return notes;
}

void StartWhenShown(ui::MainWindow& window)
{
    auto* start = window.findChild<QPushButton*>(QtText(control::kStart));
    QTimer::singleShot(0, start, &QPushButton::click);
}

} // namespace kestrova::app
