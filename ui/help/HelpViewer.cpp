#include "HelpViewer.h"

#include "HelpWindow.h"
#include "RtfReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>

namespace kestrova::ui::help {
namespace {

// The shipped documents are a few kilobytes; a file this large is not a help document, and reading
// it could hold the window for many seconds.
constexpr qint64 kMaxDocumentBytes = 4 * 1024 * 1024;

} // namespace

HelpViewer::HelpViewer(QString documentFolder)
    : m_folder(std::move(documentFolder))
{
}

HelpViewer::~HelpViewer() = default;

void HelpViewer::open(const QString& fileName, const QString& caption)
{
    if (!m_window) {
        m_window = std::make_unique<HelpWindow>();
        QObject::connect(m_window.get(), &HelpWindow::closed, m_window.get(), [this] { unload(); });
        m_window->place();
    }
    HelpWindow* const window = m_window.get();
    window->show();
    window->raise();
    window->activateWindow();
    showDocument(window->box(), fileName);
    window->setWindowTitle(caption);
}

void HelpViewer::close()
{
    if (m_window)
        m_window->close();
}

QWidget* HelpViewer::window() const
{
    return m_window.get();
}

QTextBrowser* HelpViewer::box() const
{
    return m_window ? &m_window->box() : nullptr;
}

void HelpViewer::unload()
{
    if (!m_window)
        return;
    m_window->hide();
    // The window may be inside its own close handler: it goes once control is back in the event
    // loop, while the viewer already counts it as unloaded.
    m_window.release()->deleteLater();
}

void HelpViewer::showDocument(QTextBrowser& box, const QString& fileName) const
{
    const QString folder = QDir::toNativeSeparators(m_folder);
    const QFileInfo info(QDir(m_folder).filePath(fileName));
    QFile file(info.filePath());
    QString problem;
    QByteArray bytes;
    if (!info.exists()) {
        problem = QStringLiteral("The help document \"%1\" was not found in the folder \"%2\".");
    } else if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        // Only a regular file is read: a device or a pipe under a document's name could block or never end.
        problem = QStringLiteral("The help document \"%1\" in the folder \"%2\" could not be read.");
    } else {
        bytes = file.read(kMaxDocumentBytes + 1);
        if (file.error() != QFileDevice::NoError)
            problem = QStringLiteral("The help document \"%1\" in the folder \"%2\" could not be read.");
        else if (bytes.size() > kMaxDocumentBytes)
            problem = QStringLiteral("The help document \"%1\" in the folder \"%2\" is too large to show.");
    }
    if (!problem.isEmpty()) {
        box.setPlainText(problem.arg(fileName, folder));
        return;
    }
    ReadRichText(bytes, *box.document());
    box.moveCursor(QTextCursor::Start);
}

} // namespace kestrova::ui::help
