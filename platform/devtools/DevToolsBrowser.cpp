#include "DevToolsBrowser.h"

#include "platform/StandardError.h"
#include "platform/browser/BrowserAddress.h"
#include "platform/browser/BrowserLaunch.h"
#include "platform/browser/ChromiumFlags.h"
#include "platform/browser/PageSandbox.h"
#include "platform/browser/PageScript.h"
#include "platform/process/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kestrova {

namespace {

using json = nlohmann::json;

constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kWindowLimit = std::chrono::seconds(10);
constexpr auto kQuitLimit = std::chrono::seconds(2);
// How long the browser's own process may take to answer a question about itself: far longer than
// a running one ever takes, even while its pages are busy.
constexpr auto kAnswerLimit = std::chrono::seconds(1);

struct Pipe {
    Fd read;
    Fd write;
};

Pipe MakePipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw Failure(std::string("Cannot make a pipe to the browser: ") + std::strerror(errno));
    return {Fd(fds[0]), Fd(fds[1])};
}

// Nobody is at the keyboard: a dialog is answered at once, and "leave this page?" lets the next
// site change go ahead.
void AnswerDialogs(DevToolsSession& page, const std::string& method, const json& params)
{
    if (method != "Page.javascriptDialogOpening")
        return;
    const bool leave = params.value("type", std::string()) == "beforeunload";
    page.post("Page.handleJavaScriptDialog", {{"accept", leave}});
}

} // namespace

DevToolsBrowser::DevToolsBrowser(BrowserChoice choice, bool asRoot, bool headless, std::vector<std::string> args)
    : m_choice(std::move(choice)), m_asRoot(asRoot), m_headless(headless), m_args(std::move(args))
{
}

DevToolsBrowser::DevToolsBrowser(std::string name, Fd toBrowser, Fd fromBrowser)
    : m_givenPipe(PipeEnds{std::move(toBrowser), std::move(fromBrowser)})
{
    m_choice.name = std::move(name);
}

DevToolsBrowser::~DevToolsBrowser() { terminate(); }

void DevToolsBrowser::create()
{
    if (m_connection)
        return;
    try {
        PipeEnds ends = m_givenPipe ? std::move(*m_givenPipe) : launch();
        m_givenPipe.reset();
        m_connection = std::make_unique<DevToolsConnection>(
            ends.toBrowser.release(), ends.fromBrowser.release(),
            [this](DevToolsConnection& connection, const std::string& method, const json& params, const std::string&) {
                onEvent(connection, method, params);
            });
        attachPages();
    } catch (const Failure& failure) {
        // Read before the folder goes with the rest.
        const std::string lastLines = m_process ? m_process->lastLines() : std::string();
        terminate();
        throw BrowserNotStarted(WithLastLines(m_choice.name + " could not be started: " + failure.what(), lastLines));
    } catch (...) {
        terminate();
        throw;
    }
}

DevToolsBrowser::PipeEnds DevToolsBrowser::launch()
{
    m_folder = std::make_unique<TemporaryFolder>();
    const auto profile = m_folder->path() / "profile";
    WriteChromiumPreferences(profile);
    Pipe commands = MakePipe();
    Pipe messages = MakePipe();
    BrowserLaunch::Options options;
    options.argv = {m_choice.browserPath, "--remote-debugging-pipe",
                    "--user-data-dir=" + profile.string(),
                    // It runs on when its last window closes, so that a page that closes its own
                    // window does not end the run: the next change opens a new one.
                    "--keep-alive-for-test"};
    for (auto& flag : ChromiumFlags(m_asRoot))
        options.argv.push_back(std::move(flag));
    options.argv.insert(options.argv.end(), m_args.begin(), m_args.end());
    if (m_headless)
        options.argv.push_back("--headless=new");
    if (m_asRoot)
        SayOnStandardError("Kestrova runs as root, so " + m_choice.name
                           + " runs without its sandbox; run Kestrova as yourself to keep it.");
    options.argv.push_back("about:blank");
    options.folder = m_folder->path();
    options.logName = "browser.log";
    options.descriptors = {{commands.read.get(), 3}, {messages.write.get(), 4}};
    options.niceness = 10;
    m_process = std::make_unique<BrowserLaunch>(options);
    m_group = m_process->group();
    return {std::move(commands.write), std::move(messages.read)};
}

void DevToolsBrowser::attachPages()
{
    // Every page is attached as it opens, so that its dialogs are answered as they open.
    m_connection->call("Target.setDiscoverTargets", {{"discover", true}}, {}, kStartLimit);
    m_connection->call("Browser.setDownloadBehavior", {{"behavior", "deny"}});
    std::unique_lock lock(m_mutex);
    if (!m_attached.wait_for(lock, kWindowLimit, [this] {
            for (const auto& [target, session] : m_pages)
                if (session)
                    return true;
            return false;
        }))
        throw Failure(m_choice.name + " opened no window.");
    for (const auto& [target, session] : m_pages)
        if (session)
            m_pageTarget = target;
}

void DevToolsBrowser::onEvent(DevToolsConnection& connection, const std::string& method, const json& params)
{
    const auto info = params.value("targetInfo", json::object());
    const auto target = info.value("targetId", params.value("targetId", std::string()));
    if (method == "Fetch.requestPaused") {
        judgeHeldRequest(connection, params);
        return;
    }
    if (method == "Target.targetCreated" && info.value("type", std::string()) == "page") {
        // A window that a page opened would catch the blind clicks that follow: it goes at once.
        if (!info.value("openerId", std::string()).empty()) {
            {
                std::lock_guard lock(m_mutex);
                m_closing.insert(target);
            }
            m_guard.windowOpened();
            connection.post("Target.closeTarget", {{"targetId", target}});
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_pages.emplace(target, nullptr);
        }
        connection.post("Target.attachToTarget", {{"targetId", target}, {"flatten", true}});
    } else if (method == "Target.attachedToTarget" && info.value("type", std::string()) == "page") {
        auto page = connection.attach(params.value("sessionId", std::string()),
                                      [this](DevToolsSession& session, const std::string& name, const json& details) {
                                          onPageEvent(session, name, details);
                                      });
        page->post("Page.enable");
        // A file input that a page clicks opens no chooser over the screen for blind clicks to land in.
        page->post("Page.setInterceptFileChooserDialog", {{"enabled", true}});
        {
            std::lock_guard lock(m_mutex);
            m_pages[target] = std::move(page);
        }
        m_attached.notify_all();
    } else if (method == "Target.targetDestroyed") {
        {
            std::lock_guard lock(m_mutex);
            m_pages.erase(target);
            m_closing.erase(target);
        }
        m_attached.notify_all();
    }
}

void DevToolsBrowser::onPageEvent(DevToolsSession& page, const std::string& method, const json& params)
{
    AnswerDialogs(page, method, params);
    if (method != "Page.frameNavigated")
        return;
    const auto frame = params.value("frame", json::object());
    if (frame.contains("parentId"))
        return;
    m_guard.committed(frame.value("id", std::string()), frame.value("url", std::string()),
                      frame.contains("unreachableUrl"));
}

void DevToolsBrowser::judgeHeldRequest(DevToolsConnection& connection, const json& params)
{
    HeldRequest request;
    request.id = params.value("requestId", std::string());
    request.redirectedFrom = params.value("redirectedRequestId", std::string());
    request.frame = params.value("frameId", std::string());
    request.method = params.value(json::json_pointer("/request/method"), std::string());
    request.address = params.value(json::json_pointer("/request/url"), std::string());
    {
        std::lock_guard lock(m_mutex);
        request.topOfAWindow = m_pages.contains(request.frame) || m_closing.contains(request.frame);
    }
    switch (m_guard.judge(request)) {
    case HeldRequestAction::LetGo:
        connection.post("Fetch.continueRequest", {{"requestId", request.id}});
        break;
    case HeldRequestAction::RefuseAndCloseWindow:
        connection.post("Target.closeTarget", {{"targetId", request.frame}});
        [[fallthrough]];
    case HeldRequestAction::Refuse:
        // Aborted, not blocked: the window keeps the page it shows, with no error page in its place.
        connection.post("Fetch.failRequest", {{"requestId", request.id}, {"errorReason", "Aborted"}});
        break;
    }
}

std::size_t DevToolsBrowser::pageCount() const
{
    std::lock_guard lock(m_mutex);
    return m_pages.size();
}

std::shared_ptr<DevToolsSession> DevToolsBrowser::awaitSession(const std::string& targetId)
{
    std::unique_lock lock(m_mutex);
    std::shared_ptr<DevToolsSession> session;
    m_attached.wait_for(lock, kWindowLimit, [&] {
        const auto page = m_pages.find(targetId);
        if (page != m_pages.end())
            session = page->second;
        return session || (m_connection && m_connection->closed());
    });
    if (!session)
        rethrow(Failure("The window of " + m_choice.name + " could not be reached."));
    return session;
}

std::shared_ptr<DevToolsSession> DevToolsBrowser::runPage()
{
    if (!m_connection)
        throw Failure("The browser has not been started.");
    std::vector<std::string> others;
    bool open = false;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [target, attached] : m_pages) {
            if (target == m_pageTarget)
                open = true;
            else
                others.push_back(target);
        }
    }
    // Windows and tabs that pages opened go at each change: the run keeps one window.
    try {
        for (const auto& target : others)
            m_connection->post("Target.closeTarget", {{"targetId", target}}); // one that closed meanwhile is no matter
    } catch (const Failure& failure) {
        rethrow(failure);
    }
    if (!open)
        return nullptr;
    return awaitSession(m_pageTarget);
}

std::shared_ptr<DevToolsSession> DevToolsBrowser::openWindow(const std::string& url)
{
    // The page closed its own window (or the person closed it) while the browser runs on.
    const auto created = call("Target.createTarget", {{"url", url}, {"newWindow", true}});
    m_pageTarget = created.value("targetId", std::string());
    return awaitSession(m_pageTarget);
}

std::shared_ptr<DevToolsSession> DevToolsBrowser::page()
{
    if (auto session = runPage())
        return session;
    return openWindow("about:blank");
}

json DevToolsBrowser::call(const std::string& method, const json& params)
{
    try {
        return m_connection->call(method, params);
    } catch (const Failure& failure) {
        rethrow(failure);
    }
}

json DevToolsBrowser::call(DevToolsSession& page, const std::string& method, const json& params,
                           std::chrono::milliseconds limit)
{
    try {
        return page.call(method, params, limit);
    } catch (const Failure& failure) {
        rethrow(failure);
    }
}

bool DevToolsBrowser::processEnded() { return m_process && !m_process->running(); }

void DevToolsBrowser::rethrow(const Failure& failure)
{
    if (dynamic_cast<const PipeClosed*>(&failure) || processEnded())
        throw gone(failure.what() + std::string(" (") + m_choice.name + " has ended)");
    throw failure;
}

BrowserGone DevToolsBrowser::gone(const std::string& why) const
{
    return BrowserGone(WithLastLines(why, m_process ? m_process->lastLines() : std::string()));
}

void DevToolsBrowser::requireBars(bool shown, const char* bar)
{
    if (!m_connection)
        throw Failure("The browser has not been started.");
    // Every window of the browser is a normal one with all its bars; none can be hidden here.
    if (!shown)
        throw Failure(std::string("The ") + bar + " of " + m_choice.name + " cannot be hidden.");
}

void DevToolsBrowser::setAddressBar(bool shown) { requireBars(shown, "address bar"); }
void DevToolsBrowser::setToolBar(bool shown) { requireBars(shown, "tool bar"); }
void DevToolsBrowser::setStatusBar(bool shown) { requireBars(shown, "status bar"); }

void DevToolsBrowser::setVisible(bool visible)
{
    // Asked first, as each site change begins: a browser that answers nothing (stopped, or
    // swamped) is sent nothing more, since on waking it would carry out every change queued for it
    // at once; and it costs the change one short wait, not the full limit of every call.
    if (!answers())
        throw Failure(m_choice.name + " does not answer: the address was not sent.");
    // With its window closed there is nothing to show: the navigation that follows opens one.
    if (!runPage())
        return;
    // A headless browser has no window on the display to show or hide.
    if (m_headless)
        return;
    const auto window = call("Browser.getWindowForTarget", {{"targetId", m_pageTarget}});
    const auto windowId = window.value("windowId", std::int64_t{0});
    const auto state = window.value(json::json_pointer("/bounds/windowState"), std::string());
    // Only a minimized window is brought back: one the user has moved, resized or maximized stays.
    if (visible && state == "minimized")
        call("Browser.setWindowBounds", {{"windowId", windowId}, {"bounds", {{"windowState", "normal"}}}});
    else if (!visible && state != "minimized")
        call("Browser.setWindowBounds", {{"windowId", windowId}, {"bounds", {{"windowState", "minimized"}}}});
}

void DevToolsBrowser::navigate(const std::string& address)
{
    // Refused before any call: a failure in the call below means a slow page.
    const std::string url = BrowserAddress(address);
    const auto session = runPage();
    if (!session) {
        openWindow(url);
        m_pageIgnoresInput = false;
        return;
    }
    try {
        session->call("Page.navigate", {{"url", url}}, kNavigateLimit);
    } catch (const DevToolsError& failure) {
        rethrow(failure);
    } catch (const PipeClosed& failure) {
        rethrow(failure);
    } catch (const Failure&) {
        // No answer yet: the page is slow to answer, and goes on loading in the window; or the
        // window closed meanwhile, and the next change opens a new one. Unless the browser itself
        // answers nothing: then it has not taken the address up.
        if (processEnded())
            throw gone(m_choice.name + " has ended.");
        if (!answers())
            throw Failure(m_choice.name + " does not answer: the address was not taken up.");
    }
    m_pageIgnoresInput = false;
}

bool DevToolsBrowser::answers()
{
    try {
        m_connection->call("Browser.getVersion", json::object(), {}, kAnswerLimit);
        return true;
    } catch (const PipeClosed& failure) {
        rethrow(failure);
    } catch (const Failure&) {
        return false;
    }
}

std::shared_ptr<DevToolsSession> DevToolsBrowser::currentSession()
{
    if (!m_connection)
        throw Failure("The browser has not been started.");
    std::lock_guard lock(m_mutex);
    const auto page = m_pages.find(m_pageTarget);
    if (page == m_pages.end() || !page->second)
        throw Failure("The page of " + m_choice.name + " is not open.");
    return page->second;
}

PageSize DevToolsBrowser::viewportSize()
{
    // Asked again at the next move when a busy page keeps it waiting.
    const auto metrics = call(*page(), "Page.getLayoutMetrics", json::object(), kNavigateLimit);
    const auto viewport = metrics.value("cssVisualViewport", json::object());
    const PageSize size{static_cast<std::int32_t>(viewport.value("clientWidth", 0.0)),
                        static_cast<std::int32_t>(viewport.value("clientHeight", 0.0))};
    if (size.width <= 0 || size.height <= 0)
        throw Failure("The page of " + m_choice.name + " has no viewport.");
    return size;
}

void DevToolsBrowser::pagePointer(PageInput input, std::int32_t x, std::int32_t y)
{
    json event{{"x", x}, {"y", y}};
    switch (input) {
    case PageInput::Move:
        event["type"] = "mouseMoved";
        break;
    case PageInput::Press:
        event["type"] = "mousePressed";
        event["button"] = "left";
        event["clickCount"] = 1;
        break;
    case PageInput::Release:
        event["type"] = "mouseReleased";
        event["button"] = "left";
        event["clickCount"] = 1;
        break;
    }
    callBusyPage("Input.dispatchMouseEvent", event, kInputLimit);
}

void DevToolsBrowser::pageWheel(std::int32_t x, std::int32_t y, std::int32_t deltaY)
{
    callBusyPage("Input.dispatchMouseEvent",
                 {{"type", "mouseWheel"}, {"x", x}, {"y", y}, {"deltaX", 0}, {"deltaY", deltaY}}, kInputLimit);
}

json DevToolsBrowser::evaluateInOwnWorld(const std::string& expression, bool awaitPromise)
{
    // A world made anew for each question lives in the document shown now: it cannot answer for
    // an earlier document, and it ends with this one. The top frame's id is its window's target id.
    const auto world = callBusyPage("Page.createIsolatedWorld",
                                    {{"frameId", m_pageTarget}, {"worldName", "kestrova"}, {"grantUniveralAccess", false}},
                                    kNavigateLimit);
    const auto context = world.value("executionContextId", std::int64_t{0});
    // In a function of its own, so that the script's names stay out of the world's.
    const auto evaluated = callBusyPage(
        "Runtime.evaluate",
        {{"expression", "(() => {" + expression + "})()"},
         {"contextId", context},
         {"returnByValue", true},
         {"awaitPromise", awaitPromise},
         {"silent", true}},
        kNavigateLimit);
    if (!evaluated.is_object() || evaluated.contains("exceptionDetails"))
        throw Failure("The page of " + m_choice.name + " could not be read: "
                      + evaluated.value(json::json_pointer("/exceptionDetails/text"), std::string("no answer")));
    return evaluated.value(json::json_pointer("/result/value"), json());
}

PageView DevToolsBrowser::readPage() { return PageViewFromAnswer(evaluateInOwnWorld(PageReadingScript()), m_choice.name); }

LinkPress DevToolsBrowser::followLink(const PageLink& link, std::int32_t x, std::int32_t y)
{
    const json there = evaluateInOwnWorld(LinkAtPointScript(x, y));
    if (const auto why = WhyNotPressed(link, there, m_choice.name))
        return {false, {}, *why};
    m_guard.arm(m_pageTarget, link.href);
    // Whatever becomes of the press, the browser holds no request once it is over.
    struct Disarm {
        DevToolsBrowser& browser;
        ~Disarm()
        {
            browser.m_guard.disarm();
            try {
                if (browser.m_connection)
                    browser.m_connection->post("Fetch.disable");
            } catch (const Failure&) {
                // A browser that has gone holds nothing.
            }
        }
    } disarm{*this};
    call("Fetch.enable", {{"patterns", json::array({{{"resourceType", "Document"}, {"requestStage", "Request"}}})}});
    pagePointer(PageInput::Press, x, y);
    pagePointer(PageInput::Release, x, y);
    return m_guard.await(kPressQuiet, kFollowLimit);
}

void DevToolsBrowser::goBack()
{
    const auto history = callBusyPage("Page.getNavigationHistory", json::object(), kNavigateLimit);
    const auto current = history.value("currentIndex", std::int64_t{-1});
    const auto entries = history.value("entries", json::array());
    if (current < 1 || !entries.is_array() || static_cast<std::size_t>(current) >= entries.size())
        throw Failure("The window of " + m_choice.name + " has no page to go back to.");
    callBusyPage("Page.navigateToHistoryEntry",
                 {{"entryId", entries[static_cast<std::size_t>(current - 1)].value("id", std::int64_t{0})}},
                 kNavigateLimit);
}

void DevToolsBrowser::undoPageCapture()
{
    if (!m_connection)
        return;
    {
        std::lock_guard lock(m_mutex);
        const auto page = m_pages.find(m_pageTarget);
        if (page == m_pages.end() || !page->second)
            return; // its window has closed: the next change opens a new one
    }
    // A page may take the lock again, unasked, at once after its own exitPointerLock(); after the
    // person's Escape it needs a press of theirs. So the lock is ended by an Escape of the browser's
    // own input, which the browser keeps from the page while it ends the lock.
    const json found = evaluateInOwnWorld(PageCaptureUndoingScript(/*keepLock=*/true), true);
    if (Found(found, "pointer lock")) {
        const json escape{{"key", "Escape"}, {"code", "Escape"}, {"windowsVirtualKeyCode", 27},
                          {"nativeVirtualKeyCode", 27}};
        json down = escape;
        down["type"] = "rawKeyDown";
        json up = escape;
        up["type"] = "keyUp";
        callBusyPage("Input.dispatchKeyEvent", down, kInputLimit);
        callBusyPage("Input.dispatchKeyEvent", up, kInputLimit);
        // Where the browser did not take the Escape for itself, the lock is ended as a script may.
        evaluateInOwnWorld(PageCaptureUndoingScript(), true);
    }
    // The window follows the page out of full screen by itself; one that has not yet is brought back
    // at once, so that a click on the screen finds it as it was.
    if (m_headless || !Found(found, "full screen"))
        return;
    const auto window = call("Browser.getWindowForTarget", {{"targetId", m_pageTarget}});
    if (window.value(json::json_pointer("/bounds/windowState"), std::string()) == "fullscreen")
        call("Browser.setWindowBounds",
             {{"windowId", window.value("windowId", std::int64_t{0})}, {"bounds", {{"windowState", "normal"}}}});
}

json DevToolsBrowser::callBusyPage(const std::string& method, const json& params, std::chrono::milliseconds limit)
{
    // A page busy with its own scripts takes no input and runs no script until it is left: waiting
    // on it for every move, click and read would hold the site changes behind them. One that kept
    // a call waiting gets no further one.
    if (m_pageIgnoresInput)
        throw Failure("The page of " + m_choice.name + " takes no input: it is busy with its own scripts.");
    const auto session = currentSession();
    // Waited for until the page has taken it, so that a site change right after it cannot come
    // first; but only briefly, so that a page busy with its own scripts holds up no site change.
    try {
        return session->call(method, params, limit);
    } catch (const DevToolsError& failure) {
        rethrow(failure);
    } catch (const PipeClosed& failure) {
        rethrow(failure);
    } catch (const Failure& failure) {
        m_pageIgnoresInput = !processEnded();
        rethrow(failure);
    }
}

void DevToolsBrowser::quit()
{
    if (m_connection) {
        try {
            m_connection->call("Browser.close", json::object(), {}, kQuitLimit);
        } catch (const Failure&) {
            // Closing or gone already: what is left of it is ended below all the same.
        }
    }
    terminate();
}

void DevToolsBrowser::kill() noexcept
{
    if (const pid_t group = m_group; group > 0)
        ::kill(-group, SIGKILL);
}

void DevToolsBrowser::terminate() noexcept
{
    m_group = -1;
    m_connection.reset();
    if (m_process)
        m_process->terminate();
    m_process.reset();
    m_folder.reset();
    std::lock_guard lock(m_mutex);
    m_pages.clear();
    m_closing.clear();
    m_pageTarget.clear();
}

} // namespace kestrova
