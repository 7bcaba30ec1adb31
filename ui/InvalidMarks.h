#pragma once
// Marks each box whose text its reader cannot use: a light red background and a tooltip that says
// why. The mark follows the text as it changes; what a run reported stays until the text changes.
#include "WindowControls.h"

#include <QObject>

class QLineEdit;

#include <map>
#include <string>

namespace kestrova::ui {

// The mark itself, on any box: `why` as its tooltip, or no mark when `why` is empty.
void MarkUnusable(QLineEdit& box, const std::string& why);

class InvalidMarks final : public QObject {
    Q_OBJECT
public:
    explicit InvalidMarks(WindowControls& controls);

    void refresh(const std::string& box);
    void refreshAll();
    void report(const std::string& box, const std::string& why);

private:
    void show(const std::string& box, const std::string& why);

    WindowControls& m_controls;
    std::map<std::string, std::string> m_reported;
};

} // namespace kestrova::ui
