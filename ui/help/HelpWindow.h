#pragma once
#include <QWidget>

class QTextBrowser;
class QUrl;

namespace kestrova::ui::help {

// frmHelp: a plain window whose only control is the read-only rich-text box rtfHelp, kept
// 200 twips inside the window's inner area on every side.
class HelpWindow final : public QWidget {
    Q_OBJECT

public:
    HelpWindow();

    QTextBrowser& box() const { return *m_box; }
    // Puts the box in place for the inner area's size now.
    void place();

signals:
    // The user's close box, or close(): the viewer unloads the window.
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static void openLink(const QUrl& url);

    QTextBrowser* m_box; // a child of this window, which owns it
};

} // namespace kestrova::ui::help
