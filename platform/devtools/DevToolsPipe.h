#pragma once
// A conversation with a browser in the Chrome DevTools Protocol over two pipes that only this
// program and the browser hold: commands go out on one, answers and events come back on the
// other, each message a JSON text ended by a NUL byte.
#include "platform/Failure.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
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

class DevToolsPipe {
public:
    static constexpr std::chrono::milliseconds kCallLimit{10000};
    // Called on the pipe's reading thread for every event, with the pipe itself: it may post() on
    // it but not call().
    using EventHandler = std::function<void(DevToolsPipe& pipe, const std::string& method,
                                            const nlohmann::json& params, const std::string& session)>;

    // Takes both descriptors: commands are written to `toBrowser`, messages read from `fromBrowser`.
    DevToolsPipe(int toBrowser, int fromBrowser, EventHandler onEvent);
    // Closes both pipes, which tells the browser to end, and stops the reading thread.
    ~DevToolsPipe();
    DevToolsPipe(const DevToolsPipe&) = delete;
    DevToolsPipe& operator=(const DevToolsPipe&) = delete;

    // Sends a command, to a page's session when `session` is given, and returns its result.
    // Throws DevToolsError, PipeClosed, or Failure when no answer came within `limit`.
    nlohmann::json call(const std::string& method, const nlohmann::json& params = nlohmann::json::object(),
                        const std::string& session = {}, std::chrono::milliseconds limit = kCallLimit);
    // Sends a command and leaves its answer unread. Throws PipeClosed.
    void post(const std::string& method, const nlohmann::json& params = nlohmann::json::object(),
              const std::string& session = {});
    bool closed() const { return m_closed; }

private:
    void send(int id, const std::string& method, const nlohmann::json& params, const std::string& session);
    void read();
    void deliver(const std::string& text);
    void closeDown();

    int m_toBrowser;
    int m_fromBrowser;
    int m_stop; // an eventfd that wakes the reading thread to end
    EventHandler m_onEvent;
    std::atomic<bool> m_closed{false};
    std::atomic<int> m_nextId{1};
    std::mutex m_writing;
    std::mutex m_mutex;
    std::map<int, std::promise<nlohmann::json>> m_waiting;
    std::thread m_reader; // last: it starts once everything it uses is there
};

} // namespace kestrova
