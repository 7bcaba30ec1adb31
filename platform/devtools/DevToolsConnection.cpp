/*
 * Lets many threads share one browser conversation. A caller registers a waiter under a fresh id,
 * writes its command and blocks on a future; the single reading thread cuts the incoming bytes
 * into messages and fulfils that waiter, or passes an event to its session or else to the
 * connection's handler. m_mutex covers waiters, sessions and detachment, while m_writing keeps
 * each outgoing message whole. When reading ends, the waiters still left fail and later commands
 * are refused.
 */
#include "DevToolsConnection.h"

#include "DevToolsSession.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kestrova {

namespace {

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the whole program; the
// write's own error says the same, and the browser's end is handled there.
void IgnoreBrokenPipes()
{
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, nullptr);
    }
}

} // namespace

DevToolsConnection::DevToolsConnection(int toBrowser, int fromBrowser, EventHandler onEvent)
    : m_toBrowser(toBrowser),
      m_fromBrowser(fromBrowser),
      m_stop(::eventfd(0, EFD_CLOEXEC)),
      m_onEvent(std::move(onEvent))
{
    IgnoreBrokenPipes();
    if (m_stop < 0) {
        ::close(m_toBrowser);
        ::close(m_fromBrowser);
        throw Failure(std::string("Cannot set up the pipe to the browser: ") + std::strerror(errno));
    }
    m_reader = std::thread([this] { read(); });
}

DevToolsConnection::~DevToolsConnection()
{
    // Adding to the eventfd makes it readable and so ends a poll() that has no time limit. The
    // join comes before the closes, so the reading thread never uses a closed descriptor; it also
    // means that an event handler, which runs on that thread, must not destroy the connection.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_stop, &one, sizeof one);
    m_reader.join();
    {
        std::lock_guard lock(m_writing);
        ::close(m_toBrowser);
        m_toBrowser = -1;
    }
    ::close(m_fromBrowser);
    ::close(m_stop);
}

void DevToolsConnection::send(int id, const std::string& method, const nlohmann::json& params, const std::string& session)
{
    nlohmann::json message = {{"id", id}, {"method", method}, {"params", params}};
    if (!session.empty())
        message["sessionId"] = session;
    std::string text = message.dump();
    text.push_back('\0');
    // Held until the whole text is out: a pipe may take it in pieces, and another thread's bytes
    // in between would spoil both messages. If 100,000 bytes are due and the first write takes
    // 65,536, the next starts at that offset for the other 34,464.
    std::lock_guard lock(m_writing);
    if (m_closed || m_toBrowser < 0)
        throw PipeClosed("The browser has ended.");
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(m_toBrowser, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw PipeClosed(std::string("The browser has ended: ") + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
}

nlohmann::json DevToolsConnection::call(const std::string& method, const nlohmann::json& params,
                                        const std::string& session, std::chrono::milliseconds limit)
{
    return exchange(method, params, session, limit, nullptr);
}

nlohmann::json DevToolsConnection::exchange(const std::string& method, const nlohmann::json& params,
                                            const std::string& session, std::chrono::milliseconds limit,
                                            const DevToolsSession* caller)
{
    const int id = m_nextId++;
    std::future<nlohmann::json> answer;
    {
        // Waited for before it is sent, so that an answer that comes at once finds its waiter, and
        // under the lock that detaches sessions, so that no waiter is left behind by a detachment.
        std::lock_guard lock(m_mutex);
        if (m_closed)
            throw PipeClosed("The browser has ended.");
        if (caller && caller->m_detached)
            throw SessionDetached(method + ": the page it was sent to has gone.");
        auto& waiter = m_waiting[id];
        waiter.session = session;
        answer = waiter.answer.get_future();
    }
    const auto forget = [this, id] {
        std::lock_guard lock(m_mutex);
        m_waiting.erase(id);
    };
    try {
        send(id, method, params, session);
    } catch (...) {
        forget();
        throw;
    }
    // Giving up does not undo the command, which the browser may still carry out. A late answer
    // finds no waiter under the id and is dropped.
    if (answer.wait_for(limit) != std::future_status::ready) {
        forget();
        throw Failure("The browser did not answer " + method + " within " + std::to_string(limit.count()) + " ms.");
    }
    // Throws PipeClosed when the browser ended first, SessionDetached when the page went first.
    const nlohmann::json message = answer.get();
    if (message.contains("error")) {
        const auto& error = message["error"];
        throw DevToolsError(method + ": " + (error.is_object() ? error.value("message", error.dump()) : error.dump()));
    }
    return message.value("result", nlohmann::json::object());
}

// Takes its id from the same counter as exchange() but registers no waiter, so deliver() drops the
// answer, even an error.
void DevToolsConnection::post(const std::string& method, const nlohmann::json& params, const std::string& session)
{
    send(m_nextId++, method, params, session);
}

void DevToolsConnection::read()
{
    std::string pending;
    std::array<char, 65536> chunk{};
    while (true) {
        std::array<pollfd, 2> fds{{{m_fromBrowser, POLLIN, 0}, {m_stop, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents)
            break;
        const ssize_t n = ::read(m_fromBrowser, chunk.data(), chunk.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        pending.append(chunk.data(), static_cast<std::size_t>(n));
        std::size_t start = 0;
        // A read may end in the middle of a message. From "abc", NUL, "de" this delivers "abc" and
        // leaves start at 4; the erase then keeps "de" for the next read to complete.
        for (std::size_t end; (end = pending.find('\0', start)) != std::string::npos; start = end + 1)
            deliver(pending.substr(start, end - start));
        pending.erase(0, start);
    }
    closeDown();
}

void DevToolsConnection::deliver(const std::string& text)
{
    auto message = nlohmann::json::parse(text, nullptr, false);
    if (!message.is_object())
        return; // not a message of the protocol: nothing can be answered with it
    if (const auto id = message.find("id"); id != message.end() && id->is_number_integer()) {
        std::lock_guard lock(m_mutex);
        if (const auto waiter = m_waiting.find(id->get<int>()); waiter != m_waiting.end()) {
            waiter->second.answer.set_value(std::move(message));
            m_waiting.erase(waiter);
        }
        return;
    }
    const auto method = message.find("method");
    if (method == message.end() || !method->is_string())
        return;
    const auto params = message.value("params", nlohmann::json::object());
    // Done before the event is handed out, so a handler told of the detachment finds the session
    // already refusing calls. The id in params names the session that went; the sessionId read
    // below belongs to the message itself and decides who hears of it.
    if (*method == "Target.detachedFromTarget")
        detach(params.value("sessionId", std::string()));
    const auto session = message.value("sessionId", std::string());
    try {
        // The shared pointer keeps the session alive until its handler returns, and no lock is
        // held, so the handler may post() or attach(). A session attached without a handler
        // swallows its events: they do not fall through to the connection's handler.
        if (const auto attached = sessionOf(session); attached && attached->m_onEvent)
            attached->m_onEvent(*attached, method->get<std::string>(), params);
        else if (!attached && m_onEvent)
            m_onEvent(*this, method->get<std::string>(), params, session);
    } catch (const std::exception&) {
        // An event that could not be acted on (the browser ended meanwhile) changes nothing here.
    }
}

std::shared_ptr<DevToolsSession> DevToolsConnection::attach(const std::string& id, SessionEventHandler onEvent)
{
    auto session = std::make_shared<DevToolsSession>(DevToolsSession::Key(), *this, id, std::move(onEvent));
    std::lock_guard lock(m_mutex);
    m_sessions[id] = session;
    return session;
}

std::shared_ptr<DevToolsSession> DevToolsConnection::sessionOf(const std::string& id)
{
    if (id.empty())
        return nullptr;
    std::lock_guard lock(m_mutex);
    const auto found = m_sessions.find(id);
    if (found == m_sessions.end())
        return nullptr;
    auto session = found->second.lock();
    if (!session)
        m_sessions.erase(found);
    return session;
}

void DevToolsConnection::detach(const std::string& id)
{
    // Commands to the browser itself wait with an empty session, so an empty id would match them
    // in the loop below and fail them all.
    if (id.empty())
        return;
    std::lock_guard lock(m_mutex);
    // exchange() checks m_detached and registers its waiter under this same lock. A command is
    // therefore either refused there or already in the map for the loop below to fail, and none
    // waits out its full limit.
    if (const auto found = m_sessions.find(id); found != m_sessions.end()) {
        if (const auto session = found->second.lock())
            session->m_detached = true;
        m_sessions.erase(found);
    }
    // The browser answers nothing more that was sent to a target that has gone.
    for (auto waiter = m_waiting.begin(); waiter != m_waiting.end();) {
        if (waiter->second.session == id) {
            waiter->second.answer.set_exception(
                std::make_exception_ptr(SessionDetached("The page that a command was sent to has gone.")));
            waiter = m_waiting.erase(waiter);
        } else {
            ++waiter;
        }
    }
}

void DevToolsConnection::closeDown()
{
    std::lock_guard lock(m_mutex);
    // Set under the lock that exchange() holds from its check to its registration, so no waiter
    // can be added after the loop has failed the others.
    m_closed = true;
    for (auto& [id, waiter] : m_waiting)
        waiter.answer.set_exception(std::make_exception_ptr(PipeClosed("The browser has ended.")));
    m_waiting.clear();
}

} // namespace kestrova
