#pragma once
// "Browser": where runs find their web browser, this computer's own or a session on a WebDriver
// server or Selenium Grid, kept in the settings file for the next start of the program. The URL
// is shown without its user name and password, and a bad one is marked as a box that cannot be
// used is, with nothing kept.
#include <QDialog>
#include <QString>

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

class BrowserDialog final : public QDialog {
    Q_OBJECT
public:
    using Read = std::function<KeptBrowserText()>;
    // Keeps a URL as typed, or with none this computer's browser.
    using Keep = std::function<std::optional<BrowserNotKept>(const std::optional<QString>& url)>;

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
