#pragma once
// Sends the browser to a new address at every site change; a browser that is gone ends the program.
#include "platform/AsyncBrowser.h"
#include "platform/WindowServices.h"
#include "sites/SiteList.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kestrova {

// What one site change asks of the browser, on the browser's own thread: made if need be, its bars
// and window shown, sent to the address.
void SendBrowserTo(Browser& browser, const std::string& address);

class BrowserDriver {
public:
    enum class Outcome {
        Shown,   // the browser was sent to the address
        Skipped, // this change only was lost; WhySkipped() says why
        // As Skipped, for the browser's server gave no answer at all (refused, gone, or too slow):
        // WhyUnreachable() says so too, for the person at the window.
        Unreachable,
        Ended,   // the browser is gone: the message was shown and the program ends
    };
    using Answer = std::function<void(Outcome, const std::string& address)>;

    BrowserDriver(SiteList& sites, AsyncBrowser& browser, WindowServices& windows);

    // Asks whether a browser can be driven at all; `answer` gets the failure's text, or nothing.
    void CheckAvailable(std::function<void(std::optional<std::string> failure)> answer);
    // Sets the browser's start going, so that the first change finds it ready; its failure is
    // given to the next change. Nothing happens once the browser has been made.
    void StartSoon();
    // Draws an address and sends the browser there, making the browser first if need be; returns
    // at once, and `answer` comes later. When the browser is gone it shows "<browser> Turned Off"
    // and ends the program before it answers Ended.
    void ShowRandomSite(Answer answer);
    // Why the change was lost, after an answer Skipped or Unreachable: the run tells its observers,
    // which say it where someone reads it.
    const std::string& WhySkipped() const { return m_skipped; }
    // "Chrome on http://grid:4444 cannot be reached: ...", after an answer Unreachable.
    const std::string& WhyUnreachable() const { return m_unreachable; }
    // Another request of the run found the browser gone: "<browser> Turned Off" is shown and the
    // program ends, as for a site change.
    void EndForGoneBrowser(const std::string& why);

private:
    // What stood in the way, with the same end as a browser that is gone.
    void answerNotStarted(const std::string& why, const Answer& answer);
    void answerGone(const std::string& why, const Answer& answer);

    SiteList& m_sites;
    std::string m_skipped;
    std::string m_unreachable;
    AsyncBrowser& m_browser;
    WindowServices& m_windows;
    // Shared with the work in flight, which runs on another thread.
    struct Shared {
        std::atomic<bool> unavailable{false};
        std::atomic<bool> startSet{false};
        std::string name; // the browser's name, once asked
        std::exception_ptr startFailure; // written only by the worker, read there too
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

} // namespace kestrova
