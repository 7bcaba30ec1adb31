#pragma once
// Start, Stop and Exit as the main window's buttons and the tray's menu share them: choosing the
// action is clicking the button, and each action is enabled exactly while its button is.
#include <QAction>
#include <QObject>

#include <vector>

class QAbstractButton;

namespace kestrova::ui {

class RunActions final : public QObject {
    Q_OBJECT
public:
    // The buttons belong to the window, which outlives this object.
    RunActions(QAbstractButton& start, QAbstractButton& stop, QAbstractButton& exit);

    QAction& start() { return m_start; }
    QAction& stop() { return m_stop; }
    QAction& exit() { return m_exit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void share(QAbstractButton& button, QAction& action);

    struct Shared {
        QAbstractButton* button;
        QAction* action;
    };

    std::vector<Shared> m_shared;
    QAction m_start{QStringLiteral("Start")};
    QAction m_stop{QStringLiteral("Stop")};
    QAction m_exit{QStringLiteral("Exit")};
};

} // namespace kestrova::ui
