#include "ShowOnRequest.h"

#include <QTimer>
#include <QWindow>

#include <chrono>

namespace kestrova {
namespace {

// Asking for the focus of our window once it is shown: 20 tries, 50 ms apart.
constexpr int kFocusTries = 20;
constexpr std::chrono::milliseconds kFocusTryEvery{50};

} // namespace

ShowOnRequest::ShowOnRequest(InstanceClaim& claim, QWidget& window) : m_claim(claim), m_window(window)
{
    const int source = claim.requestSource();
    if (source < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(source, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { handleRequests(); });
    // A request that came before the window existed may be waiting already.
    handleRequests();
}

void ShowOnRequest::handleRequests()
{
    if (!m_claim.takeShowRequest())
        return;
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
    focusWhenShown(kFocusTries);
}

// Qt asks for the focus with the time of the last event it saw, which may be refused: asked again
// through the claim, once the window is on the screen.
void ShowOnRequest::focusWhenShown(int triesLeft)
{
    QWindow* shown = m_window.windowHandle();
    if (shown == nullptr || !shown->isExposed()) {
        if (triesLeft > 0)
            QTimer::singleShot(kFocusTryEvery, m_notifier.get(), [this, triesLeft] { focusWhenShown(triesLeft - 1); });
        return;
    }
    m_claim.focus(static_cast<std::uintptr_t>(shown->winId()));
}

} // namespace kestrova
