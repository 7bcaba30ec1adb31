#include "WebDriverBrowser.h"

#include "platform/Failure.h"
#include "platform/ShownValue.h"
#include "platform/browser/BrowserAddress.h"
#include "platform/browser/NavigationGuard.h"
#include "platform/browser/PageScript.h"
#include "platform/process/Wait.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace kestrova {

namespace {

const char* kNotStarted = "The browser has not been started.";
// How long a browser whose command failed may take to say whether it is still there.
constexpr std::chrono::seconds kProbeTimeout{5};
// How often a command meets a dialog that opened while it ran before it is given up.
constexpr int kDialogAttempts = 4;
// How long one turn of the page's wheel takes.
constexpr std::chrono::milliseconds kWheelTurn{250};

// The viewport without its scroll bars, as W3C Actions take points of it. In quirks mode the root
// element's client size is the whole document's, so that of the visual viewport is taken; the
// smallest of the sizes known keeps every point inside, whichever a page has made wrong.
constexpr const char* kViewportScript = R"js('use strict';
const e = document.documentElement, v = window.visualViewport;
const root = document.compatMode === 'CSS1Compat' && e ? [e.clientWidth, e.clientHeight] : [1 / 0, 1 / 0];
const visual = v ? [v.width, v.height] : [1 / 0, 1 / 0];
return [Math.floor(Math.min(innerWidth, root[0], visual[0])), Math.floor(Math.min(innerHeight, root[1], visual[1]))];)js";

} // namespace

WebDriverBrowser::WebDriverBrowser(std::unique_ptr<HttpClient> http) : m_http(std::move(http)) {}

void WebDriverBrowser::openSession(const std::string& baseUrl,
                                   const std::function<nlohmann::json(PromptAnswers)>& request)
{
    WebDriverClient client(*m_http, baseUrl);
    const auto newSession = [&](PromptAnswers prompts) {
        return client.call("POST", "/session", request(prompts), WebDriverClient::kNewSessionTimeout);
    };
    nlohmann::json created;
    try {
        created = newSession(PromptAnswers::LeavePages);
    } catch (const WebDriverError& e) {
        // A driver that knows only the older, single answer for every kind of prompt.
        if (e.error() != "invalid argument")
            throw;
        created = newSession(PromptAnswers::DismissAll);
    }
    if (!created.is_object() || !created.contains("sessionId") || !created["sessionId"].is_string())
        throw Failure("The WebDriver server of " + name() + " gave no session: " + created.dump());
    m_sessionId = created["sessionId"].get<std::string>();
    m_capabilities = created.value("capabilities", nlohmann::json::object());
    m_client.emplace(client);
}

void WebDriverBrowser::forgetSession() noexcept
{
    m_client.reset();
    m_sessionId.clear();
    m_capabilities = nullptr;
}

WebDriverClient& WebDriverBrowser::client()
{
    if (!m_client)
        throw Failure(kNotStarted);
    return *m_client;
}

nlohmann::json WebDriverBrowser::session(const std::string& method, const std::string& path, const nlohmann::json& body)
{
    const std::string url = "/session/" + m_sessionId + path;
    try {
        // A page may open one dialog after another: the server answers one before a command, the
        // next may open while it runs, and is answered when the command is sent again.
        for (int attempt = 1;; ++attempt) {
            try {
                return client().call(method, url, body);
            } catch (const WebDriverError& e) {
                if (e.error() != "unexpected alert open" || attempt == kDialogAttempts)
                    throw;
            }
        }
    } catch (const WebDriverError& e) {
        // The user closed the tab or window the session drove; the run goes on in another.
        if (e.error() == "no such window" && switchToAnyWindow())
            return client().call(method, url, body);
        throwIfGone(e);
        throw;
    } catch (const NoResponse& e) {
        throwIfGone(e);
        throw;
    }
}

bool WebDriverBrowser::switchToAnyWindow()
{
    try {
        const auto handles = client().call("GET", "/session/" + m_sessionId + "/window/handles", nullptr, kProbeTimeout);
        if (!handles.is_array() || handles.empty() || !handles[0].is_string())
            return false;
        client().call("POST", "/session/" + m_sessionId + "/window", {{"handle", handles[0]}}, kProbeTimeout);
        return true;
    } catch (const Failure&) {
        return false;
    }
}

bool WebDriverBrowser::SaysGone(const Failure& failure)
{
    if (const auto* e = dynamic_cast<const WebDriverError*>(&failure))
        return e->error() == "invalid session id";
    if (const auto* n = dynamic_cast<const NoResponse*>(&failure))
        return !n->timedOut(); // refused or dropped: nobody listens any more
    return false;
}

void WebDriverBrowser::throwIfGone(const Failure& failure)
{
    if (SaysGone(failure))
        throw BrowserGone(failure.what());
    // A session that no longer answers for itself, or keeps no window, is gone all the same. A
    // slow answer is not taken for a gone browser.
    try {
        const auto handles = client().call("GET", "/session/" + m_sessionId + "/window/handles", nullptr, kProbeTimeout);
        if (handles.is_array() && handles.empty())
            throw BrowserGone(failure.what() + std::string(" (the browser has no window left)"));
    } catch (const BrowserGone&) {
        throw;
    } catch (const Failure& probe) {
        if (SaysGone(probe))
            throw BrowserGone(failure.what() + std::string(" (then: ") + probe.what() + ")");
    }
}

void WebDriverBrowser::requireBars(bool shown, const char* bar)
{
    client();
    // Every window the driver opens is a normal one with all its bars; WebDriver cannot hide them.
    if (!shown)
        throw Failure(std::string("The ") + bar + " of a browser driven through WebDriver cannot be hidden.");
}

void WebDriverBrowser::setAddressBar(bool shown) { requireBars(shown, "address bar"); }
void WebDriverBrowser::setToolBar(bool shown) { requireBars(shown, "tool bar"); }
void WebDriverBrowser::setStatusBar(bool shown) { requireBars(shown, "status bar"); }

void WebDriverBrowser::setVisible(bool visible)
{
    if (!visible) {
        session("POST", "/window/minimize");
        return;
    }
    // Only a minimized window is brought back: one the user has moved, resized or maximized
    // stays as it is, which the standard "set window rect" would undo.
    if (family() == BrowserFamily::Chromium) {
        nlohmann::json window;
        for (int attempt = 1;; ++attempt) {
            try {
                window = session("POST", "/goog/cdp/execute",
                                 {{"cmd", "Browser.getWindowForTarget"}, {"params", nlohmann::json::object()}});
                break;
            } catch (const WebDriverError& e) {
                // A driver without this Chromium extension cannot tell; the window is left as it is.
                if (e.error() == "unknown command" || e.error() == "unknown method")
                    return;
                // The page navigated under the question (a dialog's page being left, say): asked
                // once more, and then the window waits for the next change.
                if (std::string_view(e.what()).find("aborted by navigation") == std::string_view::npos)
                    throw;
                if (attempt == 2)
                    return;
            }
        }
        const nlohmann::json::json_pointer state("/bounds/windowState");
        if (window.is_object() && window.value(state, std::string()) == "minimized")
            session("POST", "/goog/cdp/execute",
                    {{"cmd", "Browser.setWindowBounds"},
                     {"params", {{"windowId", window.value("windowId", std::int64_t{0})}, {"bounds", {{"windowState", "normal"}}}}}});
    } else {
        // Firefox reports no window state; a hidden page is the sign of a minimized window.
        const auto state = execute("return document.visibilityState");
        if (state == "hidden")
            session("POST", "/window/rect", nlohmann::json::object());
    }
}

void WebDriverBrowser::navigate(const std::string& address)
{
    session("POST", "/url", {{"url", BrowserAddress(address)}});
}

nlohmann::json WebDriverBrowser::execute(const std::string& script)
{
    return session("POST", "/execute/sync", {{"script", script}, {"args", nlohmann::json::array()}});
}

std::string WebDriverBrowser::currentAddress()
{
    const auto address = session("GET", "/url");
    if (!address.is_string())
        throw Failure("The WebDriver server of " + name() + " gave no address of its page: " + address.dump());
    return address.get<std::string>();
}

PageSize WebDriverBrowser::viewportSize()
{
    const auto size = execute(kViewportScript);
    if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number()
        || size[0].get<double>() < 1 || size[1].get<double>() < 1)
        throw Failure("The page of " + name() + " has no viewport: " + size.dump());
    return {static_cast<std::int32_t>(size[0].get<double>()), static_cast<std::int32_t>(size[1].get<double>())};
}

void WebDriverBrowser::pagePointer(PageInput input, std::int32_t x, std::int32_t y)
{
    // Each input goes with a move to its point: a button pressed or released where the move before
    // it left the pointer, whatever the page did in between.
    nlohmann::json actions = nlohmann::json::array(
        {{{"type", "pointerMove"}, {"duration", 0}, {"origin", "viewport"}, {"x", x}, {"y", y}}});
    if (input == PageInput::Press)
        actions.push_back({{"type", "pointerDown"}, {"button", 0}});
    else if (input == PageInput::Release)
        actions.push_back({{"type", "pointerUp"}, {"button", 0}});
    const nlohmann::json mouse = {{"type", "pointer"},
                                  {"id", "kestrova-mouse"},
                                  {"parameters", {{"pointerType", "mouse"}}},
                                  {"actions", actions}};
    session("POST", "/actions", {{"actions", nlohmann::json::array({mouse})}});
}

PageView WebDriverBrowser::readPage() { return PageViewFromAnswer(execute(PageReadingScript()), name()); }

LinkPress WebDriverBrowser::followLink(const PageLink& link, std::int32_t x, std::int32_t y)
{
    // The page runs in the same world as the check: it may have forged what the check calls, and
    // it may change the link between the check and the press. What the window then shows is
    // judged all the same.
    if (const auto why = WhyNotPressed(link, execute(LinkAtPointScript(x, y)), name()))
        return {false, {}, *why};
    const std::string before = WithoutFragment(currentAddress());
    const auto windowsBefore = windowHandles();
    pagePointer(PageInput::Press, x, y);
    pagePointer(PageInput::Release, x, y);
    closeWindowsOpenedSince(windowsBefore);
    std::string after;
    // Only a committed page changes the window's address: its request was made, but it is not
    // stayed on when it is not of the link's site.
    const bool changed = WaitUntil(m_followLimit, kFollowStep, [&] {
        after = currentAddress();
        return WithoutFragment(after) != before;
    });
    if (!changed)
        return {false, {}, "the press led nowhere"};
    const std::string origin = OriginOf(after);
    if (!origin.empty() && origin == OriginOf(link.href))
        return {true, after, {}};
    goBack();
    return {false, {}, "the press led to another site (" + ShownValue(origin.empty() ? after : origin) + "); the browser went back"};
}

void WebDriverBrowser::goBack() { session("POST", "/back"); }

void WebDriverBrowser::undoPageCapture()
{
    if (!created())
        return;
    // A page may take the lock again, unasked, at once after its own exitPointerLock(); after the
    // person's Escape it needs a press of theirs. So the lock is ended by an Escape of the browser's
    // own input first, and by the script only where that left it.
    const auto found = execute(PageCaptureUndoingScript(/*keepLock=*/true));
    if (Found(found, "pointer lock")) {
        const std::string escape = "\uE00C";
        const nlohmann::json keyboard = {
            {"type", "key"},
            {"id", "kestrova-keyboard"},
            {"actions", nlohmann::json::array({{{"type", "keyDown"}, {"value", escape}}, {{"type", "keyUp"}, {"value", escape}}})}};
        session("POST", "/actions", {{"actions", nlohmann::json::array({keyboard})}});
        execute(PageCaptureUndoingScript());
    }
    if (Found(found, "full screen"))
        session("POST", "/window/rect", nlohmann::json::object());
}

std::vector<std::string> WebDriverBrowser::windowHandles()
{
    std::vector<std::string> handles;
    const auto answer = session("GET", "/window/handles");
    if (answer.is_array()) {
        for (const auto& handle : answer)
            if (handle.is_string())
                handles.push_back(handle.get<std::string>());
    }
    return handles;
}

// A window that a press opened would catch the blind clicks that follow: it goes at once, and the
// session goes back to the window it drove.
void WebDriverBrowser::closeWindowsOpenedSince(const std::vector<std::string>& before)
{
    if (before.empty())
        return; // the server told nothing of its windows: none can be told apart as new
    std::vector<std::string> opened;
    for (const auto& handle : windowHandles())
        if (std::find(before.begin(), before.end(), handle) == before.end())
            opened.push_back(handle);
    if (opened.empty())
        return;
    const auto driven = session("GET", "/window");
    for (const auto& handle : opened) {
        session("POST", "/window", {{"handle", handle}});
        session("DELETE", "/window");
    }
    if (driven.is_string())
        session("POST", "/window", {{"handle", driven}});
}

void WebDriverBrowser::pageWheel(std::int32_t x, std::int32_t y, std::int32_t deltaY)
{
    // Spread over a moment, as a turn of a wheel is: the page sees a few wheel events, not one.
    const nlohmann::json wheel = {
        {"type", "wheel"},
        {"id", "kestrova-wheel"},
        {"actions", nlohmann::json::array({{{"type", "scroll"}, {"origin", "viewport"}, {"x", x}, {"y", y},
                                            {"deltaX", 0}, {"deltaY", deltaY}, {"duration", kWheelTurn.count()}}})}};
    session("POST", "/actions", {{"actions", nlohmann::json::array({wheel})}});
}

void WebDriverBrowser::quit()
{
    if (!m_client || sessionEnded()) {
        terminate();
        return;
    }
    std::optional<Failure> failed;
    try {
        // A call given up by kill() is over: the session is still deleted.
        m_http->clearCancel();
        session("DELETE", "");
    } catch (const Failure& f) {
        failed = f;
    }
    // Whatever the browser said, nothing that was started for it stays behind.
    terminate();
    if (failed)
        throw *failed;
}

} // namespace kestrova
