#pragma once
// One Kestrova for each user on each X display. The running one owns an X selection named for the
// user, _KESTROVA_INSTANCE_<uid>, through a small unmapped window on an X connection of its own; a
// later start finds that owner, sends it a client message asking it to bring its main window to
// the front, and ends. The X server carries the request: nothing of ours listens on any socket.
#include <QString>

#include <memory>
#include <optional>

class QSocketNotifier;
class QWidget;
struct _XDisplay;

namespace kestrova::app {

class SingleInstance {
public:
    // Opens the display named by DISPLAY and claims the selection, or asks its owner to show its
    // window. Made before the application object: it needs nothing of Qt.
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The line for standard error when another Kestrova of this user runs on this display and has
    // been asked to show its window; empty when this is the one (or when there is no display to
    // tell, which the window toolkit reports in its own words).
    std::optional<QString> alreadyRunning() const { return m_alreadyRunning; }
    // Shows, raises and activates `window` each time a later start asks. Needs the event loop.
    void showOnRequest(QWidget& window);

private:
    struct DisplayCloser {
        void operator()(_XDisplay* display) const;
    };
    void handleEvents();
    void focusWhenShown(int triesLeft);

    std::unique_ptr<_XDisplay, DisplayCloser> m_display;
    unsigned long m_owner = 0; // our window that owns the selection
    unsigned long m_showRequest = 0; // the client message's type
    std::optional<QString> m_alreadyRunning;
    QWidget* m_window = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace kestrova::app
