#include "QtWindowServices.h"

#include "QtText.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kestrova {

QtWindowServices::QtWindowServices()
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
}

void QtWindowServices::yield()
{
    if (m_pace.coast())
        return;
    switch (m_pace.count(YieldPace::Clock::now())) {
    case YieldPace::Step::Return:
        return;
    case YieldPace::Step::Process:
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    case YieldPace::Step::Sleep:
        // Waiting in the event dispatcher itself: a click that comes in meanwhile is handled at once.
        do {
            m_wake.start(m_pace.sleepFor());
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        } while (m_pace.ahead(YieldPace::Clock::now()));
        m_wake.stop();
        return;
    }
}

void QtWindowServices::endProgram()
{
    if (m_shutdownHook)
        m_shutdownHook();
#if defined(__SANITIZE_ADDRESS__)
    // _Exit skips the leak check the sanitizer makes at exit: make it here, so that a leak fails
    // the program's own end as it fails a test's.
    __lsan_do_leak_check();
#endif
    // _Exit skips every destructor and handler still on the stack; the X connection closes with
    // the process, and all windows disappear with it.
    std::_Exit(0);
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
    std::fprintf(stderr, "kestrova: %.*s\n", static_cast<int>(line.size()), line.data());
}

QString QtWindowServices::programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

} // namespace kestrova
