#pragma once
// "Browser": where runs find their web browser (ui/BrowserEditor), with OK and Cancel. OK keeps
// the choice and closes, or marks what is wrong and stays open.
#include "BrowserEditor.h"

#include <QDialog>

namespace kestrova::ui {

class BrowserDialog final : public QDialog {
    Q_OBJECT
public:
    using Read = BrowserEditor::Read;
    using Keep = BrowserEditor::Keep;

    BrowserDialog(QWidget* parent, Read read, Keep keep);

    // Shows the kept choice afresh, as the settings file holds it now.
    void showKept();

signals:
    // A different choice was kept: `name` is the server's, empty for this computer's browser.
    void browserKept(const QString& name);

public slots:
    // Keeps the choice and closes, or marks what is wrong and stays open.
    void accept() override;

private:
    BrowserEditor* m_editor = nullptr;
};

} // namespace kestrova::ui
