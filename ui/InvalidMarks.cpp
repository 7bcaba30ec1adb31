#include "InvalidMarks.h"

#include "BoxReaders.h"
#include "Layout.h"

#include <QCheckBox>
#include <QLineEdit>

namespace kestrova::ui {

InvalidMarks::InvalidMarks(WindowControls& controls) : m_controls(controls)
{
    for (const auto& reader : BoxReaders()) {
        const std::string box(reader.box);
        connect(&m_controls.find<QLineEdit>(box), &QLineEdit::textChanged, this, [this, box] {
            m_reported.erase(box);
            refresh(box);
        });
        if (!reader.dependsOn.empty())
            connect(&m_controls.find<QCheckBox>(reader.dependsOn), &QCheckBox::toggled, this,
                    [this, box] { refresh(box); });
    }
    refreshAll();
}

void InvalidMarks::refreshAll()
{
    for (const auto& reader : BoxReaders())
        refresh(std::string(reader.box));
}

void InvalidMarks::refresh(const std::string& box)
{
    if (const auto it = m_reported.find(box); it != m_reported.end()) {
        show(box, it->second);
        return;
    }
    show(box, WhyUnusable(m_controls, box).value_or(std::string()));
}

void InvalidMarks::report(const std::string& box, const std::string& why)
{
    m_reported[box] = why;
    refresh(box);
}

void InvalidMarks::show(const std::string& box, const std::string& why)
{
    auto& edit = m_controls.find<QLineEdit>(box);
    if (why.empty()) {
        // An empty palette resolves nothing of its own: the box takes its colours from its window again.
        edit.setPalette(QPalette());
        edit.setToolTip({});
        return;
    }
    QPalette look = edit.palette();
    look.setColor(QPalette::Base, kInvalidBackground);
    edit.setPalette(look);
    edit.setToolTip(QString::fromStdString(why));
}

} // namespace kestrova::ui
