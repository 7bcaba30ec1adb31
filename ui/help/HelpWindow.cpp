#include "HelpWindow.h"

#include "HelpPlacement.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QUrl>

namespace kestrova::ui::help {

HelpWindow::HelpWindow()
    : QWidget(nullptr, Qt::Window)
    , m_box(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help"));
    resize(TwipsToPixels(kHelpWidthTwips), TwipsToPixels(kHelpHeightTwips));
    m_box->setObjectName(QStringLiteral("rtfHelp"));
    m_box->setReadOnly(true);
    m_box->setOpenLinks(false);
    m_box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_box, &QTextBrowser::anchorClicked, this, &HelpWindow::openLink);
}

void HelpWindow::place()
{
    m_box->setGeometry(HelpBoxGeometry(size()));
}

void HelpWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void HelpWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

// A help document is only read, never trusted: its links may open web pages and mail, nothing
// that runs or opens local files.
void HelpWindow::openLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
        QDesktopServices::openUrl(url);
}

} // namespace kestrova::ui::help
