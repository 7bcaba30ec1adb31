#pragma once
// The command line's presets put into the main window the way a user would: the list file as the
// Load File dialog stores it, the browsing time typed into its boxes, a click on Start. The pause
// check box is set, not clicked, so that the settings file keeps what the person chose.
#include "app/CommandLine.h"

#include <QString>
#include <QStringList>

namespace kestrova::ui {
class MainWindow;
}

namespace kestrova::app {

// The note for standard error when a box's typing rule took the text of --`option` as another.
QString TakenAsNote(const QString& option, const QString& given, const QString& taken);
// Returns one note for each value that a typing rule changed, for standard error.
QStringList ApplyPresets(const Presets& presets, ui::MainWindow& window);
// Clicks Start once the event loop runs, that is once the shown window can take the click.
void StartWhenShown(ui::MainWindow& window);

} // namespace kestrova::app
