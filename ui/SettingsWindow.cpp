#include "SettingsWindow.h"

#include "platform/qt/SettingsStore.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kestrova::ui {

SettingsWindow::SettingsWindow(SettingsStore& store, SettingsWindowParts parts, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(this); // each widget here is owned by the window
    auto* row = new QHBoxLayout;
    layout->addLayout(row, 1);

    // Made first, so that Tab goes from the list into the page shown and on to Close.
    m_pages = new QListWidget(this);
    m_pages->setObjectName(QStringLiteral("lstPages"));
    m_pages->setAccessibleName(QStringLiteral("Settings pages"));
    m_pages->addItems({QStringLiteral("Reading"), QStringLiteral("When to hold back"), QStringLiteral("Browser"),
                       QStringLiteral("Desktop")});
    m_pages->setSpacing(2);
    m_pages->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_pages->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_pages->setMaximumWidth(m_pages->sizeHintForColumn(0) + 2 * m_pages->frameWidth() + 16);
    row->addWidget(m_pages);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stkPages"));
    m_stack->setAccessibleName(QStringLiteral("Settings page"));
    m_browser = new BrowserEditor(std::move(parts.readBrowser), std::move(parts.keepBrowser), this);
    connect(m_browser, &BrowserEditor::browserKept, this, &SettingsWindow::browserKept);
    m_desktop = new DesktopPage(store, std::move(parts.session), m_stack);
    for (QWidget* page : {NewReadingPage(store, m_stack), NewHoldsPage(store, parts.fullScreenStartsOn, m_stack),
                          NewBrowserPage(*m_browser, parts.browserSwitches, m_stack), static_cast<QWidget*>(m_desktop)})
        m_stack->addWidget(page);
    row->addWidget(m_stack, 1);
    connect(&store, &SettingsStore::changed, m_browser, [this](SettingsKey key) {
        if (key == SettingsKey::WebDriverServer)
            m_browser->showKept();
    });
    connect(m_pages, &QListWidget::currentRowChanged, m_stack, &QStackedWidget::setCurrentIndex);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    // Enter keeps the text of the box it is pressed in; it does not close the window too.
    close->setAutoDefault(false);
    close->setDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsWindow::reject);
    layout->addWidget(buttons);

    m_pages->setCurrentRow(0);
    m_pages->setFocus();
}

void SettingsWindow::showPage(SettingsPage page) { m_pages->setCurrentRow(static_cast<int>(page)); }

SettingsPage SettingsWindow::page() const { return static_cast<SettingsPage>(m_stack->currentIndex()); }

void SettingsWindow::showEvent(QShowEvent* event)
{
    m_browser->showKept();
    m_desktop->showSessionStart();
    QDialog::showEvent(event);
}

} // namespace kestrova::ui
