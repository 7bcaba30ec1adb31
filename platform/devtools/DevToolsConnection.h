#pragma once
// A conversation with a browser in the Chrome DevTools Protocol over two pipes that only this
// program and the browser hold: commands go out on one, answers and events come back on the
// other, each message a JSON text ended by a NUL byte. An answer finds its command by id; an
// event goes to the session it belongs to, or else to the browser's own handler.
#include "platform/Failure.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kestrova {

// The browser answered a command with an error.
class DevToolsError : public Failure {
public:
    using Failure::Failure;
};

// The browser closed its end of the pipes: it has ended.
class PipeClosed : public Failure {
public:
    using Failure::Failure;
};

// The target of a session has gone (its page closed), before or while one of its commands was
// under way: no answer will come.
class SessionDetached : public Failure {
public:
    using Failure::Failure;
};

class DevToolsSession;

class DevToolsConnection {
public:
    static constexpr std::chrono::milliseconds kCallLimit{10000};
    // Called on the connection's reading thread for every event that no session here takes: the
    // browser's own, and those of a session that was not attached here. It may post() on the
    // connection but not call(): the answer could only come on the thread that is waiting for it.
    using EventHandler = std::function<void(DevToolsConnection& connection, const std::string& method,
                                            const nlohmann::json& params, const std::string& session)>;
    // Called on the reading thread for every event of one session; it may post() but not call().
    using SessionEventHandler =
        std::function<void(DevToolsSession& session, const std::string& method, const nlohmann::json& params)>;

    // Takes both descriptors: commands are written to `toBrowser`, messages read from `fromBrowser`.
    DevToolsConnection(int toBrowser, int fromBrowser, EventHandler onEvent);
    // Closes both pipes, which tells the browser to end, and stops the reading thread.
    ~DevToolsConnection();
    DevToolsConnection(const DevToolsConnection&) = delete;
    DevToolsConnection& operator=(const DevToolsConnection&) = delete;

    // Sends a command, to a page's session when `session` is given, and returns its result.
    // Throws DevToolsError, PipeClosed, or Failure when no answer came within `limit`.
    nlohmann::json call(const std::string& method, const nlohmann::json& params = nlohmann::json::object(),
                        const std::string& session = {}, std::chrono::milliseconds limit = kCallLimit);
    // Sends a command and leaves its answer unread. Throws PipeClosed.
    void post(const std::string& method, const nlohmann::json& params = nlohmann::json::object(),
              const std::string& session = {});
    // The session `id` that the browser has attached (the sessionId of Target.attachedToTarget):
    // its events go to `onEvent` from now on, until Target.detachedFromTarget names it. Made in
    // the handler of that attaching event, it misses none of them.
    std::shared_ptr<DevToolsSession> attach(const std::string& id, SessionEventHandler onEvent);
    bool closed() const { return m_closed; }

private:
    friend class DevToolsSession;

    struct Waiter {
        std::promise<nlohmann::json> answer;
        std::string session;
    };

    // call() for everyone: `caller` is the session that sends it, refused once its target has gone.
    nlohmann::json exchange(const std::string& method, const nlohmann::json& params, const std::string& session,
                            std::chrono::milliseconds limit, const DevToolsSession* caller);
    void send(int id, const std::string& method, const nlohmann::json& params, const std::string& session);
    void read();
    void deliver(const std::string& text);
    std::shared_ptr<DevToolsSession> sessionOf(const std::string& id);
    void detach(const std::string& id);
    void closeDown();

    int m_toBrowser;
    int m_fromBrowser;
    int m_stop; // an eventfd that wakes the reading thread to end
    EventHandler m_onEvent;
    std::atomic<bool> m_closed{false};
    std::atomic<int> m_nextId{1};
    std::mutex m_writing;
    std::mutex m_mutex; // guards the two maps below and every session's detachment
    std::map<int, Waiter> m_waiting;
    // Only looked up: a session belongs to whoever attached it, and goes when they drop it.
    std::map<std::string, std::weak_ptr<DevToolsSession>> m_sessions;
    std::thread m_reader; // last: it starts once everything it uses is there
};

} // namespace kestrova
