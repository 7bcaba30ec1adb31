#include "BrowserEditor.h"

#include "InvalidMarks.h"
#include "Unbroken.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrova::ui {
namespace {

const QString kUrlBox = QStringLiteral("The server URL");

QLabel* Wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

BrowserEditor::BrowserEditor(Read read, Keep keep, QWidget* parent)
    : QWidget(parent), m_read(std::move(read)), m_keep(std::move(keep))
{
    setObjectName(QStringLiteral("edtBrowser"));
    build();
    showKept();
}

void BrowserEditor::build()
{
    auto* layout = new QVBoxLayout(this); // each widget here is owned by the editor
    layout->setContentsMargins({});
    layout->addWidget(Wrapped(QStringLiteral("Where Kestrova's runs find their web browser:"), this));
    m_local = new QRadioButton(QStringLiteral("&This computer's browser"), this);
    m_local->setObjectName(QStringLiteral("optLocalBrowser"));
    m_local->setAccessibleName(QStringLiteral("This computer's browser"));
    m_remote = new QRadioButton(QStringLiteral("A &WebDriver server or Selenium Grid"), this);
    m_remote->setObjectName(QStringLiteral("optWebDriver"));
    m_remote->setAccessibleName(QStringLiteral("A WebDriver server or Selenium Grid"));
    layout->addWidget(m_local);
    layout->addWidget(m_remote);

    auto* form = new QFormLayout;
    m_url = new QLineEdit(this);
    m_url->setObjectName(QStringLiteral("txtWebDriverUrl"));
    m_url->setAccessibleName(QStringLiteral("Server URL"));
    m_url->setPlaceholderText(QStringLiteral("http://host:4444"));
    m_url->setMinimumWidth(320);
    form->addRow(QStringLiteral("Server &URL:"), m_url);
    layout->addLayout(form);
    QLabel* forms = Wrapped(Unbroken(QStringLiteral("http[s]://[USER:PASSWORD@]HOST[:PORT][/PATH]"))
                                + QStringLiteral("; add ") + Unbroken(QStringLiteral("?browser=firefox"))
                                + QStringLiteral(" for Firefox, Chrome otherwise. A kept user name and password "
                                                 "show as ***: leave the *** to keep them."),
                            this);
    layout->addWidget(forms);
    m_kept = Wrapped({}, this);
    m_kept->setObjectName(QStringLiteral("lblKeptBrowser"));
    layout->addWidget(m_kept);
    layout->addWidget(Wrapped(QStringLiteral("A change takes effect the next time Kestrova starts. A --webdriver "
                                             "on the command line holds for its own start only."),
                              this));
    m_problem = Wrapped({}, this);
    m_problem->setObjectName(QStringLiteral("lblBrowserProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: #c00000"));
    layout->addWidget(m_problem);

    connect(m_remote, &QRadioButton::toggled, m_url, &QWidget::setEnabled);
    connect(m_local, &QRadioButton::clicked, this, [this] { emit choiceClicked(false); });
    connect(m_remote, &QRadioButton::clicked, this, [this] { emit choiceClicked(true); });
    // A mark is for the text it was given: typing anew clears it.
    connect(m_url, &QLineEdit::textEdited, this, [this] { markUrl({}); });
    connect(m_url, &QLineEdit::editingFinished, this, &BrowserEditor::urlFinished);
}

bool BrowserEditor::remoteChosen() const { return m_remote->isChecked(); }

void BrowserEditor::showKept()
{
    m_shown = m_read();
    const bool remote = !m_shown.url.isEmpty();
    (remote ? m_remote : m_local)->setChecked(true);
    m_url->setEnabled(remote);
    m_url->setText(m_shown.url);
    m_kept->setText(QStringLiteral("Kept now: %1.")
                        .arg(!remote                ? QStringLiteral("this computer's browser")
                             : m_shown.name.isEmpty() ? m_shown.url + QStringLiteral(", which no run can use")
                                                      : m_shown.name));
    markUrl({});
}

bool BrowserEditor::keepShown()
{
    const bool remote = m_remote->isChecked();
    const QString typed = m_url->text().trimmed();
    if (remote == !m_shown.url.isEmpty() && (!remote || typed == m_shown.url))
        return true; // nothing changed: the file stays as it is
    const auto failed = m_keep(remote ? std::optional(typed) : std::nullopt);
    if (failed && failed->urlAtFault) {
        markUrl(kUrlBox + QLatin1Char(' ') + failed->why);
        return false;
    }
    if (failed) {
        m_problem->setText(failed->why);
        return false;
    }
    showKept();
    emit browserKept(m_shown.name);
    return true;
}

void BrowserEditor::markUrl(const QString& why)
{
    MarkUnusable(*m_url, why.toStdString());
    m_problem->setText(why);
}

} // namespace kestrova::ui
