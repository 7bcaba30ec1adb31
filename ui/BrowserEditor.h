#pragma once
// Where runs find their web browser, this computer's own or a session on a WebDriver server or
// Selenium Grid, kept in the settings file for the next start of the program. The URL is shown
// without its user name and password, and a bad one is marked as a box that cannot be used is,
// with nothing kept. The Settings window's Browser page shows it.
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace kestrova::ui {

// The browser as the settings file keeps it.
struct KeptBrowserText {
    QString url; // with "***" for its user name and password; empty: this computer's browser
    QString name; // "Chrome on http://grid:4444"; empty when `url` names no server a run can use
};

// Why a choice was not kept: the URL cannot be used, or the settings file cannot be written.
struct BrowserNotKept {
    bool urlAtFault = false;
    QString why; // what is wrong with the URL ("is not an http:// or https:// URL."), or the file
};

class BrowserEditor final : public QWidget {
    Q_OBJECT
public:
    using Read = std::function<KeptBrowserText()>;
    // Keeps a URL as typed, or with none this computer's browser.
    using Keep = std::function<std::optional<BrowserNotKept>(const std::optional<QString>& url)>;

    BrowserEditor(Read read, Keep keep, QWidget* parent = nullptr);

    // Shows the kept choice afresh, as the settings file holds it now, without a mark.
    void showKept();
    // Keeps the choice shown where it differs from the kept one. False when it is not kept: the
    // URL marked, or the problem said under it.
    bool keepShown();

    bool remoteChosen() const;
    QLineEdit& urlBox() const { return *m_url; }

signals:
    // A different choice was kept: `name` is the server's, empty for this computer's browser.
    void browserKept(const QString& name);
    // The person chose this computer's browser or a server.
    void choiceClicked(bool remote);
    // The person left the URL's box, or pressed Enter in it.
    void urlFinished();

private:
    void build();
    void markUrl(const QString& why);

    Read m_read;
    Keep m_keep;
    KeptBrowserText m_shown;
    QRadioButton* m_local = nullptr;
    QRadioButton* m_remote = nullptr;
    QLineEdit* m_url = nullptr;
    QLabel* m_kept = nullptr;
    QLabel* m_problem = nullptr;
};

} // namespace kestrova::ui
