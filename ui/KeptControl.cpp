#include "KeptControl.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace kestrova::ui {
namespace {

// Each change tells afresh: one written after a failure takes back what the failure said.
void TellNotKept(QWidget& control, const std::optional<QString>& failed)
{
    control.setToolTip(failed.value_or(QString()));
}

} // namespace

void KeepSwitch(SettingsStore& store, SettingsKey key, QAbstractButton& button)
{
    button.setChecked(store.isOn(key));
    // clicked, not toggled: only the person's own changes are kept.
    QObject::connect(&button, &QAbstractButton::clicked, &button,
                     [&store, &button, key](bool on) { TellNotKept(button, store.set(key, on)); });
    QObject::connect(&store, &SettingsStore::changed, &button, [&store, &button, key](SettingsKey changed) {
        if (changed == key)
            button.setChecked(store.isOn(key));
    });
}

void KeepText(SettingsStore& store, SettingsKey key, QLineEdit& box, const QString& start,
              std::function<bool(const QString&)> usable)
{
    const auto kept = [&store, key, start, usable] {
        const QString text = store.text(key);
        return usable(text) ? text : start;
    };
    box.setText(kept());
    // textEdited, not textChanged: only the person's own typing is kept, and only a usable text.
    QObject::connect(&box, &QLineEdit::textEdited, &box, [&store, &box, key, usable](const QString& text) {
        if (usable(text))
            TellNotKept(box, store.set(key, text));
    });
    QObject::connect(&store, &SettingsStore::changed, &box, [&box, key, kept](SettingsKey changed) {
        // The box's own edit comes back here too: setting its text anew would move the cursor.
        if (changed == key && box.text() != kept())
            box.setText(kept());
    });
}

} // namespace kestrova::ui
