#include "InvalidMarks.h"

#include "Layout.h"
#include "settings/Catalogue.h"

#include <QCheckBox>
#include <QLineEdit>

namespace kestrova::ui {

InvalidMarks::InvalidMarks(WindowControls& controls) : m_controls(controls)
{
    for (const auto& setting : BoxSettings()) {
        const std::string box(setting.name);
        connect(&m_controls.find<QLineEdit>(box), &QLineEdit::textChanged, this, [this, box] {
            m_reported.erase(box);
            refresh(box);
        });
        if (!setting.mode.empty())
            connect(&m_controls.find<QCheckBox>(setting.mode), &QCheckBox::toggled, this,
                    [this, box] { refresh(box); });
    }
    refreshAll();
}

void InvalidMarks::refreshAll()
{
    for (const auto& setting : BoxSettings())
        refresh(std::string(setting.name));
}

void InvalidMarks::refresh(const std::string& box)
{
    if (const auto it = m_reported.find(box); it != m_reported.end()) {
        show(box, it->second);
        return;
    }
    // The same reader a run uses, with the check box that changes it as the window shows it now.
    const BoxSetting* setting = FindSetting(box);
    if (!setting)
        return;
    const bool modeTicked = !setting->mode.empty() && m_controls.check(setting->mode) != 0;
    show(box, WhyUnusable(*setting, m_controls.text(box), modeTicked).value_or(std::string()));
}

void InvalidMarks::report(const std::string& box, const std::string& why)
{
    m_reported[box] = why;
    refresh(box);
}

void InvalidMarks::show(const std::string& box, const std::string& why)
{
    MarkUnusable(m_controls.find<QLineEdit>(box), why);
}

void MarkUnusable(QLineEdit& box, const std::string& why)
{
    if (why.empty()) {
        // An empty palette resolves nothing of its own: the box takes its colours from its window again.
        box.setPalette(QPalette());
        box.setToolTip({});
        return;
    }
    QPalette look = box.palette();
    look.setColor(QPalette::Base, kInvalidBackground);
    box.setPalette(look);
    box.setToolTip(QString::fromStdString(why));
}

} // namespace kestrova::ui
