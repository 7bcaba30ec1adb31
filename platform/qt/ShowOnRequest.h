#pragma once
// The running Kestrova's side of the claim on its display: the main window comes to the front
// each time a later start asks for it.
#include "platform/InstanceClaim.h"

#include <QSocketNotifier>
#include <QWidget>

#include <memory>

namespace kestrova {

class ShowOnRequest {
public:
    // Shows, raises and activates `window` each time a later start asks through `claim`, and asks
    // for its focus once it is on the screen. Needs the event loop; both must outlive this.
    ShowOnRequest(InstanceClaim& claim, QWidget& window);
    ShowOnRequest(const ShowOnRequest&) = delete;
    ShowOnRequest& operator=(const ShowOnRequest&) = delete;

private:
    void handleRequests();
    void focusWhenShown(int triesLeft);

    InstanceClaim& m_claim;
    QWidget& m_window;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace kestrova
