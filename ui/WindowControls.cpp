#include "WindowControls.h"

#include "platform/Failure.h"
#include "platform/qt/QtText.h"
#include "settings/Catalogue.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

namespace kestrova::ui {

WindowControls::WindowControls(ControlTable controls, Report report)
    : m_controls(std::move(controls)), m_report(std::move(report))
{
}

template <typename T>
T& WindowControls::find(std::string_view name) const
{
    if (const auto found = m_controls.find(name); found != m_controls.end())
        if (T* control = qobject_cast<T*>(found->second.data()))
            return *control;
    throw Failure("The windows have no control named " + std::string(name));
}

template QLineEdit& WindowControls::find<QLineEdit>(std::string_view) const;
template QCheckBox& WindowControls::find<QCheckBox>(std::string_view) const;
template QWidget& WindowControls::find<QWidget>(std::string_view) const;

std::string WindowControls::text(std::string_view name)
{
    return find<QLineEdit>(name).text().toStdString();
}

void WindowControls::setText(std::string_view name, std::string_view text)
{
    auto& box = find<QLineEdit>(name);
    const QString value = QtText(text);
    // Writing the text a box already holds is no change and raises no notification.
    if (box.text() != value)
        box.setText(value);
}

int WindowControls::check(std::string_view name)
{
    return find<QCheckBox>(name).isChecked() ? 1 : 0;
}

void WindowControls::setEnabled(std::string_view name, bool enabled)
{
    find<QWidget>(name).setEnabled(enabled);
}

void WindowControls::reportUnusable(std::string_view name, std::string_view why)
{
    if (m_report)
        m_report(std::string(name), std::string(why));
}

} // namespace kestrova::ui
