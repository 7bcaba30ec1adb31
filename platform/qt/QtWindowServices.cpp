#include "QtWindowServices.h"

#include "QtText.h"

#include "platform/StandardError.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

namespace kestrova {

void QtWindowServices::endProgram()
{
    // Gone from the screen at once; what the program owns (the browser above all) is ended as it
    // unwinds, once the event loop has returned.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

void QtWindowServices::messageBox(std::string_view text, std::string_view title)
{
    QString body = QtText(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, QtText(title),
                    body, QMessageBox::Ok, m_main.data());
    box.setObjectName(QStringLiteral("kestrovaMessage"));
    box.exec();
}

void QtWindowServices::setCloser(SecondaryWindow window, std::function<void()> closer)
{
    m_closers.at(static_cast<std::size_t>(window)) = std::move(closer);
}

void QtWindowServices::closeWindow(SecondaryWindow window)
{
    if (const auto& closer = m_closers.at(static_cast<std::size_t>(window)))
        closer();
}

void QtWindowServices::restoreMainWindow()
{
    // A main window put away into the tray stays there: the tray tells that the run has ended.
    if (!m_main || !m_main->isVisible())
        return;
    m_main->setWindowState(m_main->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    m_main->showNormal();
}

void QtWindowServices::report(std::string_view line)
{
    SayOnStandardError(line);
}

QString QtWindowServices::programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QObject* QtWindowServices::modalDialog() { return QApplication::activeModalWidget(); }

} // namespace kestrova
