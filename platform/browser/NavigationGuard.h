#pragma once
// What a press of a link may load while it is under way, decided by the browser's program and not
// by the page: in the run's window, the link's own address by GET and its redirects within the
// link's origin; nothing in a window the press opened; frames inside the page load as they do. It
// also hears what the run's window committed, and tells the one waiting for the press.
#include "platform/Browser.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrova {

// The scheme, host and port of an absolute address as a browser reports it (in its canonical
// form); empty for an address of no such form.
std::string OriginOf(const std::string& address);

// `address` up to its '#': the document it names.
std::string WithoutFragment(const std::string& address);

// A document's request that the browser holds until it is let go or refused.
struct HeldRequest {
    std::string id;
    std::string redirectedFrom; // the request whose answer sent it on; empty for a first one
    std::string frame;          // the frame that would show the document
    bool topOfAWindow = false;  // that frame is the top frame of a window of the browser
    std::string method;
    std::string address;
};

enum class HeldRequestAction { LetGo, Refuse, RefuseAndCloseWindow };

class NavigationGuard {
public:
    // Every call may come from any thread.
    // Guards the window whose top frame is `frame` for a press of the link to `address`.
    void arm(std::string frame, std::string address);
    void disarm();
    bool armed() const;
    HeldRequestAction judge(const HeldRequest& request);
    // A page opened a window, which is being closed.
    void windowOpened();
    // The top frame `frame` now shows `address`; `failed` when it is the browser's error page.
    void committed(const std::string& frame, const std::string& address, bool failed);
    // Waits until the window committed a page the press led to, or nothing was asked for within
    // `quiet`, or `limit` has passed; then says where the press led.
    LinkPress await(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);

private:
    void refused(std::string why);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    std::string m_frame;
    std::string m_address; // the link's, up to its '#'
    std::string m_origin;
    std::set<std::string> m_letGo; // requests of the link and their redirects
    std::vector<std::string> m_refusals;
    std::optional<std::string> m_committed;
    bool m_failed = false;
};

} // namespace kestrova
