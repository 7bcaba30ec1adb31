#include "WebDriverBrowser.h"

#include "CurlHttpClient.h"
#include "platform/Failure.h"
#include "platform/browser/BrowserAddress.h"

#include <cstdint>

#include <csignal>

#include <unistd.h>

namespace kestrova {

namespace {

const char* kNotStarted = "The browser has not been started.";
// How long a browser whose command failed may take to say whether it is still there.
constexpr std::chrono::seconds kProbeTimeout{5};

} // namespace

nlohmann::json NewSessionRequest(const BrowserChoice& choice, const std::filesystem::path& folder, bool asRoot,
                                 PromptAnswers prompts)
{
    const auto profile = (folder / "profile").string();
    // Pages meet random clicks, and their alerts, questions and "leave this page?" prompts must
    // never hold up a run: WebDriver answers them before the next command instead of failing it.
    nlohmann::json promptBehavior = "dismiss";
    if (prompts == PromptAnswers::LeavePages)
        promptBehavior = {{"alert", "dismiss"}, {"confirm", "dismiss"}, {"prompt", "dismiss"},
                          {"beforeUnload", "accept"}, {"default", "dismiss"}};
    nlohmann::json always = {{"pageLoadStrategy", "none"}, {"unhandledPromptBehavior", promptBehavior}};
    if (choice.family == BrowserFamily::Chromium) {
        // A normal window with its bars (no kiosk, no app mode), on a fresh profile, making no
        // connections of its own at start.
        nlohmann::json args = {"--user-data-dir=" + profile, "--no-first-run", "--no-default-browser-check",
                               "--disable-background-networking", "--disable-component-update", "--disable-sync",
                               "--disable-default-apps"};
        // Chromium refuses to start as root with its sandbox.
        if (asRoot)
            args.push_back("--no-sandbox");
        always["browserName"] = "chrome";
        always["goog:chromeOptions"] = {{"binary", choice.browserPath}, {"args", args}};
    } else {
        always["browserName"] = "firefox";
        always["moz:firefoxOptions"] = {{"binary", choice.browserPath}, {"args", {"-profile", profile}}};
    }
    return {{"capabilities", {{"alwaysMatch", always}}}};
}

WebDriverBrowser::WebDriverBrowser(BrowserChoice choice)
    : WebDriverBrowser(Seams{std::make_unique<CurlHttpClient>(), [choice] { return std::optional(choice); },
                             &StartLocalDriver, ::geteuid() == 0})
{
}

WebDriverBrowser::WebDriverBrowser(Seams seams) : m_seams(std::move(seams)) {}

WebDriverBrowser::~WebDriverBrowser() { terminate(); }

const BrowserChoice& WebDriverBrowser::choice() const
{
    if (!m_choice)
        m_choice = m_seams.findBrowser();
    if (!*m_choice)
        throw Failure(NoBrowserMessage());
    return **m_choice;
}

std::string WebDriverBrowser::name() const
{
    try {
        return choice().name;
    } catch (const Failure&) {
        return "Web Browser";
    }
}

void WebDriverBrowser::ensureAvailable() { choice(); }

void WebDriverBrowser::create()
{
    if (m_client)
        return;
    const BrowserChoice& chosen = choice();
    try {
        m_folder = std::make_unique<TemporaryFolder>();
        m_driver = m_seams.startDriver(chosen, m_folder->path(), *m_seams.http);
        m_group = m_driver->processGroup();
        WebDriverClient client(*m_seams.http, m_driver->baseUrl());
        const auto newSession = [&](PromptAnswers prompts) {
            return client.call("POST", "/session", NewSessionRequest(chosen, m_folder->path(), m_seams.asRoot, prompts),
                               WebDriverClient::kNewSessionTimeout);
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
            throw Failure("The WebDriver server of " + chosen.name + " gave no session: " + created.dump());
        m_sessionId = created["sessionId"].get<std::string>();
        m_client.emplace(client);
    } catch (const Failure& failure) {
        terminate();
        throw BrowserGone(failure.what());
    } catch (...) {
        terminate();
        throw;
    }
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
        return client().call(method, url, body);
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

void WebDriverBrowser::throwIfGone(const Failure& failure)
{
    const auto gone = [&failure](const Failure& sign) {
        const std::string why = &sign == &failure ? "" : std::string(" (then: ") + sign.what() + ")";
        return BrowserGone(failure.what() + why);
    };
    const auto goneSign = [](const Failure& f) {
        if (const auto* e = dynamic_cast<const WebDriverError*>(&f))
            return e->error() == "invalid session id";
        if (const auto* n = dynamic_cast<const NoResponse*>(&f))
            return !n->timedOut(); // refused or dropped: nobody listens any more
        return false;
    };
    if (goneSign(failure))
        throw gone(failure);
    if (!m_driver || !m_driver->alive())
        throw BrowserGone(failure.what() + std::string(" (the browser's process has ended)"));
    // The processes run; a session that no longer answers for itself, or keeps no window, is gone
    // all the same. A slow answer is not taken for a gone browser.
    try {
        const auto handles = client().call("GET", "/session/" + m_sessionId + "/window/handles", nullptr, kProbeTimeout);
        if (handles.is_array() && handles.empty())
            throw BrowserGone(failure.what() + std::string(" (the browser has no window left)"));
    } catch (const BrowserGone&) {
        throw;
    } catch (const Failure& probe) {
        if (goneSign(probe))
            throw gone(probe);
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
    if (choice().family == BrowserFamily::Chromium) {
        nlohmann::json window;
        try {
            window = session("POST", "/goog/cdp/execute", {{"cmd", "Browser.getWindowForTarget"}, {"params", nlohmann::json::object()}});
        } catch (const WebDriverError& e) {
            // A driver without this Chromium extension cannot tell; the window is left as it is.
            if (e.error() == "unknown command" || e.error() == "unknown method")
                return;
            throw;
        }
        const nlohmann::json::json_pointer state("/bounds/windowState");
        if (window.is_object() && window.value(state, std::string()) == "minimized")
            session("POST", "/goog/cdp/execute",
                    {{"cmd", "Browser.setWindowBounds"},
                     {"params", {{"windowId", window.value("windowId", std::int64_t{0})}, {"bounds", {{"windowState", "normal"}}}}}});
    } else {
        // Firefox reports no window state; a hidden page is the sign of a minimized window.
        const auto state = session("POST", "/execute/sync", {{"script", "return document.visibilityState"}, {"args", nlohmann::json::array()}});
        if (state == "hidden")
            session("POST", "/window/rect", nlohmann::json::object());
    }
}

void WebDriverBrowser::navigate(const std::string& address)
{
    session("POST", "/url", {{"url", BrowserAddress(address)}});
}

void WebDriverBrowser::quit()
{
    if (!m_client) {
        terminate();
        return;
    }
    std::optional<Failure> failed;
    try {
        session("DELETE", "");
    } catch (const Failure& f) {
        failed = f;
    }
    // Whatever the browser said, nothing that was started for it stays behind.
    terminate();
    if (failed)
        throw *failed;
}

void WebDriverBrowser::kill() noexcept
{
    if (const pid_t group = m_group; group > 0)
        ::kill(-group, SIGKILL);
}

void WebDriverBrowser::terminate() noexcept
{
    m_group = -1;
    m_client.reset();
    m_sessionId.clear();
    if (m_driver)
        m_driver->terminate();
    m_driver.reset();
    m_folder.reset();
}

} // namespace kestrova
