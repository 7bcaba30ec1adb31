#include "RunActions.h"

#include <QAbstractButton>
#include <QEvent>

namespace kestrova::ui {
RunActions::RunActions(QAbstractButton& start, QAbstractButton& stop, QAbstractButton& exit)
{
    share(start, m_start);
    share(stop, m_stop);
    share(exit, m_exit);
}

void RunActions::share(QAbstractButton& button, QAction& action)
{
    action.setEnabled(button.isEnabled());
    // The engine enables and disables the buttons; the actions follow them.
    m_shared.push_back({&button, &action});
    button.installEventFilter(this);
    connect(&button, &QAbstractButton::clicked, &action, &QAction::trigger);
}

bool RunActions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        for (const Shared& shared : m_shared)
            if (shared.button == watched)
                shared.action->setEnabled(shared.button->isEnabled());
    return QObject::eventFilter(watched, event);
}

} // namespace kestrova::ui
