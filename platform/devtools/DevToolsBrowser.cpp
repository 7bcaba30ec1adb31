#include "DevToolsBrowser.h"

#include "platform/browser/BrowserAddress.h"
#include "platform/browser/ChromiumFlags.h"
#include "platform/process/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace kestrova {

namespace {

using json = nlohmann::json;

constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kWindowLimit = std::chrono::seconds(10);
constexpr auto kQuitLimit = std::chrono::seconds(2);
// Chromium's own temporary files go into the run's folder only where its path leaves room for
// Chromium's socket (".org.chromium.Chromium.XXXXXX/SingletonSocket" in a socket path's 107
// characters); in a deeper one Chromium cannot start at all.
constexpr std::size_t kMaxBrowserTmp = 60;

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

// The browser writes nothing outside the run's folder: its home, caches, settings and the
// downloads folder all lie inside, and go with it. The display stays reachable: its key file is
// named where the browser would otherwise look for it in the home it no longer sees.
std::vector<std::pair<std::string, std::string>> BrowserEnvironment(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::string>> environment;
    const char* home = std::getenv("HOME");
    if (!std::getenv("XAUTHORITY") && home && *home) {
        const auto key = std::filesystem::path(home) / ".Xauthority";
        std::error_code ec;
        if (std::filesystem::exists(key, ec))
            environment.emplace_back("XAUTHORITY", key.string());
    }
    const auto inside = [&folder](const char* name) {
        const auto path = folder / name;
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
        return path.string();
    };
    environment.emplace_back("HOME", inside("home"));
    environment.emplace_back("XDG_CONFIG_HOME", inside("home/.config"));
    environment.emplace_back("XDG_CACHE_HOME", inside("home/.cache"));
    environment.emplace_back("XDG_DATA_HOME", inside("home/.local/share"));
    environment.emplace_back("CHROME_CONFIG_HOME", inside("home/.config"));
    const auto tmp = folder / "tmp";
    if (tmp.string().size() <= kMaxBrowserTmp)
        environment.emplace_back("TMPDIR", inside("tmp"));
    return environment;
}

} // namespace

DevToolsBrowser::DevToolsBrowser(BrowserChoice choice, bool asRoot, bool headless)
    : m_choice(std::move(choice)), m_asRoot(asRoot), m_headless(headless)
{
}

DevToolsBrowser::~DevToolsBrowser() { terminate(); }

void DevToolsBrowser::create()
{
    if (m_pipe)
        return;
    try {
        m_folder = std::make_unique<TemporaryFolder>();
        Pipe commands = MakePipe();
        Pipe messages = MakePipe();
        ProcessGroup::Options options;
        options.argv = {m_choice.browserPath, "--remote-debugging-pipe",
                        "--user-data-dir=" + (m_folder->path() / "profile").string(),
                        // It runs on when its last window closes, so that a page that closes its
                        // own window does not end the run: the next change opens a new one.
                        "--keep-alive-for-test"};
        for (auto& flag : ChromiumFlags(m_asRoot))
            options.argv.push_back(std::move(flag));
        if (m_headless)
            options.argv.push_back("--headless=new");
        if (m_asRoot)
            std::cerr << "Kestrova runs as root, so " << m_choice.name
                      << " runs without its sandbox; run Kestrova as yourself to keep it.\n";
        options.argv.push_back("about:blank");
        options.environment = BrowserEnvironment(m_folder->path());
        options.logPath = (m_folder->path() / "browser.log").string();
        options.leftovers = m_folder->path().string();
        options.descriptors = {{commands.read.get(), 3}, {messages.write.get(), 4}};
        options.niceness = 10;
        m_process = std::make_unique<ProcessGroup>(options);
        m_group = m_process->group();
        commands.read.reset();
        messages.write.reset();
        m_pipe = std::make_unique<DevToolsPipe>(commands.write.release(), messages.read.release(),
                                                [this](DevToolsPipe& pipe, const std::string& method, const json& params,
                                                       const std::string& session) { onEvent(pipe, method, params, session); });
        // Every page is attached as it opens, so that its dialogs are answered as they open.
        m_pipe->call("Target.setDiscoverTargets", {{"discover", true}}, {}, kStartLimit);
        m_pipe->call("Browser.setDownloadBehavior", {{"behavior", "deny"}});
        std::unique_lock lock(m_mutex);
        if (!m_attached.wait_for(lock, kWindowLimit, [this] {
                for (const auto& [target, session] : m_pages)
                    if (!session.empty())
                        return true;
                return false;
            }))
            throw Failure(m_choice.name + " opened no window.");
        for (const auto& [target, session] : m_pages)
            if (!session.empty())
                m_pageTarget = target;
    } catch (const Failure& failure) {
        terminate();
        throw BrowserGone(m_choice.name + " could not be started: " + failure.what());
    } catch (...) {
        terminate();
        throw;
    }
}

void DevToolsBrowser::onEvent(DevToolsPipe& pipe, const std::string& method, const json& params,
                              const std::string& session)
{
    if (method == "Page.javascriptDialogOpening") {
        // Nobody is at the keyboard: a dialog is answered at once, and "leave this page?" lets
        // the next site change go ahead.
        const bool leave = params.value("type", std::string()) == "beforeunload";
        pipe.post("Page.handleJavaScriptDialog", {{"accept", leave}}, session);
        return;
    }
    const auto info = params.value("targetInfo", json::object());
    const auto target = info.value("targetId", params.value("targetId", std::string()));
    if (method == "Target.targetCreated" && info.value("type", std::string()) == "page") {
        {
            std::lock_guard lock(m_mutex);
            m_pages.emplace(target, std::string());
        }
        pipe.post("Target.attachToTarget", {{"targetId", target}, {"flatten", true}});
    } else if (method == "Target.attachedToTarget" && info.value("type", std::string()) == "page") {
        const auto attached = params.value("sessionId", std::string());
        pipe.post("Page.enable", json::object(), attached);
        {
            std::lock_guard lock(m_mutex);
            m_pages[target] = attached;
        }
        m_attached.notify_all();
    } else if (method == "Target.targetDestroyed") {
        {
            std::lock_guard lock(m_mutex);
            m_pages.erase(target);
        }
        m_attached.notify_all();
    }
}

std::size_t DevToolsBrowser::pageCount() const
{
    std::lock_guard lock(m_mutex);
    return m_pages.size();
}

std::string DevToolsBrowser::awaitSession(const std::string& targetId)
{
    std::unique_lock lock(m_mutex);
    std::string session;
    m_attached.wait_for(lock, kWindowLimit, [&] {
        const auto page = m_pages.find(targetId);
        if (page != m_pages.end())
            session = page->second;
        return !session.empty() || (m_pipe && m_pipe->closed());
    });
    if (session.empty())
        rethrow(Failure("The window of " + m_choice.name + " could not be reached."));
    return session;
}

std::optional<std::string> DevToolsBrowser::runPage()
{
    if (!m_pipe)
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
            m_pipe->post("Target.closeTarget", {{"targetId", target}}); // one that closed meanwhile is no matter
    } catch (const Failure& failure) {
        rethrow(failure);
    }
    if (!open)
        return std::nullopt;
    return awaitSession(m_pageTarget);
}

std::string DevToolsBrowser::openWindow(const std::string& url)
{
    // The page closed its own window (or the person closed it) while the browser runs on.
    const auto created = call("Target.createTarget", {{"url", url}, {"newWindow", true}});
    m_pageTarget = created.value("targetId", std::string());
    return awaitSession(m_pageTarget);
}

std::string DevToolsBrowser::page()
{
    if (auto session = runPage())
        return *session;
    return openWindow("about:blank");
}

json DevToolsBrowser::call(const std::string& method, const json& params, const std::string& session,
                           std::chrono::milliseconds limit)
{
    try {
        return m_pipe->call(method, params, session, limit);
    } catch (const Failure& failure) {
        rethrow(failure);
    }
}

void DevToolsBrowser::rethrow(const Failure& failure)
{
    if (dynamic_cast<const PipeClosed*>(&failure) || !m_process || !m_process->running())
        throw BrowserGone(failure.what() + std::string(" (") + m_choice.name + " has ended)");
    throw failure;
}

void DevToolsBrowser::requireBars(bool shown, const char* bar)
{
    if (!m_pipe)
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
    const auto session = runPage();
    if (!session) {
        openWindow(BrowserAddress(address));
        return;
    }
    try {
        m_pipe->call("Page.navigate", {{"url", BrowserAddress(address)}}, *session, kNavigateLimit);
    } catch (const DevToolsError& failure) {
        rethrow(failure);
    } catch (const PipeClosed& failure) {
        rethrow(failure);
    } catch (const Failure&) {
        // No answer yet: the page is slow to answer, and goes on loading in the window.
        if (!m_process || !m_process->running())
            throw BrowserGone(m_choice.name + " has ended.");
    }
}

std::string DevToolsBrowser::currentSession()
{
    if (!m_pipe)
        throw Failure("The browser has not been started.");
    std::lock_guard lock(m_mutex);
    const auto page = m_pages.find(m_pageTarget);
    if (page == m_pages.end() || page->second.empty())
        throw Failure("The page of " + m_choice.name + " is not open.");
    return page->second;
}

PageSize DevToolsBrowser::viewportSize()
{
    // Asked again at the next move when a busy page keeps it waiting.
    const auto metrics = call("Page.getLayoutMetrics", json::object(), page(), kNavigateLimit);
    const auto viewport = metrics.value("cssVisualViewport", json::object());
    const PageSize size{static_cast<std::int32_t>(viewport.value("clientWidth", 0.0)),
                        static_cast<std::int32_t>(viewport.value("clientHeight", 0.0))};
    if (size.width <= 0 || size.height <= 0)
        throw Failure("The page of " + m_choice.name + " has no viewport.");
    return size;
}

void DevToolsBrowser::pagePointer(PageInput input, std::int32_t x, std::int32_t y)
{
    const std::string session = currentSession();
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
    // Waited for until the page has taken it, so that a site change right after it cannot come
    // first; but only briefly, so that a page busy with its own scripts holds up no site change.
    call("Input.dispatchMouseEvent", event, session, kInputLimit);
}

void DevToolsBrowser::quit()
{
    if (m_pipe) {
        try {
            m_pipe->call("Browser.close", json::object(), {}, kQuitLimit);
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
    m_pipe.reset();
    if (m_process)
        m_process->terminate();
    m_process.reset();
    m_folder.reset();
    std::lock_guard lock(m_mutex);
    m_pages.clear();
    m_pageTarget.clear();
}

} // namespace kestrova
