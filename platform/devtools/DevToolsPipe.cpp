/*
 * Exchanges NUL-ended JSON messages with a browser over two pipes, pairing each answer with its
 * command by id. call() registers a promise, writes the command and waits; one reading thread
 * fulfils the promise or gives the event to the single handler, along with the session id it came
 * with. Callers and the reading thread meet in m_waiting under m_mutex, and once reading ends no
 * further command is accepted.
 */
#include "DevToolsPipe.h"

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
    // Only the default action is replaced, so a handler the program installed for SIGPIPE stays.
    // The setting holds for the whole process.
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, nullptr);
    }
}

} // namespace

DevToolsPipe::DevToolsPipe(int toBrowser, int fromBrowser, EventHandler onEvent)
    : m_toBrowser(toBrowser),
      m_fromBrowser(fromBrowser),
      m_stop(::eventfd(0, EFD_CLOEXEC)),
      m_onEvent(std::move(onEvent))
{
    IgnoreBrokenPipes();
    // A constructor that throws gets no destructor call, so the two descriptors taken over are
    // closed here by hand.
    if (m_stop < 0) {
        ::close(m_toBrowser);
        ::close(m_fromBrowser);
        throw Failure(std::string("Cannot set up the pipe to the browser: ") + std::strerror(errno));
    }
    m_reader = std::thread([this] { read(); });
}

DevToolsPipe::~DevToolsPipe()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_stop, &one, sizeof one);
    m_reader.join();
    {
        // Waits for a send() under way to finish with the descriptor; the -1 then makes a later
        // one throw instead of writing to a reused number.
        std::lock_guard lock(m_writing);
        ::close(m_toBrowser);
        m_toBrowser = -1;
    }
    ::close(m_fromBrowser);
    ::close(m_stop);
}

void DevToolsPipe::send(int id, const std::string& method, const nlohmann::json& params, const std::string& session)
{
    nlohmann::json message = {{"id", id}, {"method", method}, {"params", params}};
    if (!session.empty())
        message["sessionId"] = session;
    std::string text = message.dump();
    text.push_back('\0');
    std::lock_guard lock(m_writing);
    if (m_closed || m_toBrowser < 0)
        throw PipeClosed("The browser has ended.");
    std::size_t done = 0;
    // A write may take only part of the text, so the loop goes on from where it stopped; m_writing
    // stays held so that no other message lands in the gap.
    while (done < text.size()) {
        const ssize_t n = ::write(m_toBrowser, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw PipeClosed(std::string("The browser has ended: ") + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
}

nlohmann::json DevToolsPipe::call(const std::string& method, const nlohmann::json& params, const std::string& session,
                                  std::chrono::milliseconds limit)
{
    const int id = m_nextId++;
    std::future<nlohmann::json> answer;
    {
        // Waited for before it is sent, so that an answer that comes at once finds its waiter.
        std::lock_guard lock(m_mutex);
        if (m_closed)
            throw PipeClosed("The browser has ended.");
        answer = m_waiting[id].get_future();
    }
    const auto forget = [this, id] {
        std::lock_guard lock(m_mutex);
        m_waiting.erase(id);
    };
    try {
        // Sent without m_mutex: the write can block on a full pipe, and the reading thread needs
        // that mutex to go on delivering meanwhile.
        send(id, method, params, session);
    } catch (...) {
        forget();
        throw;
    }
    // The waiter is removed on a timeout, so an answer that comes later matches nothing and is
    // dropped.
    if (answer.wait_for(limit) != std::future_status::ready) {
        forget();
        throw Failure("The browser did not answer " + method + " within " + std::to_string(limit.count()) + " ms.");
    }
    const nlohmann::json message = answer.get(); // throws PipeClosed when the browser ended first
    if (message.contains("error")) {
        const auto& error = message["error"];
        throw DevToolsError(method + ": " + (error.is_object() ? error.value("message", error.dump()) : error.dump()));
    }
    // A reply with neither error nor result counts as success and gives an empty object.
    return message.value("result", nlohmann::json::object());
}

void DevToolsPipe::post(const std::string& method, const nlohmann::json& params, const std::string& session)
{
    send(m_nextId++, method, params, session);
}

void DevToolsPipe::read()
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
        // Looked at before the pipe, so a browser that keeps sending cannot hold up the
        // destructor.
        if (fds[1].revents)
            break;
        const ssize_t n = ::read(m_fromBrowser, chunk.data(), chunk.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        pending.append(chunk.data(), static_cast<std::size_t>(n));
        std::size_t start = 0;
        // One read can bring several messages or a part of one. Whatever follows the last NUL
        // stays in pending until its end arrives.
        for (std::size_t end; (end = pending.find('\0', start)) != std::string::npos; start = end + 1)
            deliver(pending.substr(start, end - start));
        pending.erase(0, start);
    }
    closeDown();
}

void DevToolsPipe::deliver(const std::string& text)
{
    // With exceptions turned off, a broken text gives a discarded value, which is not an object
    // and so is ignored by the next check.
    auto message = nlohmann::json::parse(text, nullptr, false);
    if (!message.is_object())
        return; // not a message of the protocol: nothing can be answered with it
    if (const auto id = message.find("id"); id != message.end() && id->is_number_integer()) {
        std::lock_guard lock(m_mutex);
        if (const auto waiter = m_waiting.find(id->get<int>()); waiter != m_waiting.end()) {
            waiter->second.set_value(std::move(message));
            m_waiting.erase(waiter);
        }
        return;
    }
    const auto method = message.find("method");
    if (method == message.end() || !method->is_string() || !m_onEvent)
        return;
    const auto params = message.value("params", nlohmann::json::object());
    const auto session = message.value("sessionId", std::string());
    // Runs with no lock held, so the handler may post(); a call() here would block the very thread
    // that has to deliver its answer.
    try {
        m_onEvent(*this, method->get<std::string>(), params, session);
    } catch (const std::exception&) {
        // An event that could not be acted on (the browser ended meanwhile) changes nothing here.
    }
}

void DevToolsPipe::closeDown()
{
    std::lock_guard lock(m_mutex);
    // Set under the lock that call() holds while it checks and registers, so no promise can join
    // the map after this loop and be left unanswered.
    m_closed = true;
    for (auto& [id, waiter] : m_waiting)
        waiter.set_exception(std::make_exception_ptr(PipeClosed("The browser has ended.")));
    m_waiting.clear();
}

} // namespace kestrova
