#pragma once
// One target of the browser (a page) attached in flat mode: its commands go over the browser's
// one connection carrying its session id, and its events come to it alone.
#include "DevToolsConnection.h"

#include <atomic>
#include <chrono>
#include <string>

namespace kestrova {

class DevToolsSession {
    // Only the connection makes sessions, so that each one is known to it and gets its events.
    struct Key {
        explicit Key() = default;
    };
    friend class DevToolsConnection;

public:
    using EventHandler = DevToolsConnection::SessionEventHandler;

    DevToolsSession(Key, DevToolsConnection& connection, std::string id, EventHandler onEvent);
    DevToolsSession(const DevToolsSession&) = delete;
    DevToolsSession& operator=(const DevToolsSession&) = delete;

    const std::string& id() const { return m_id; }
    // Sends a command to this target and returns its result. Throws DevToolsError, PipeClosed,
    // SessionDetached once the target has gone, or Failure when no answer came within `limit`.
    nlohmann::json call(const std::string& method, const nlohmann::json& params = nlohmann::json::object(),
                        std::chrono::milliseconds limit = DevToolsConnection::kCallLimit);
    // Sends a command and leaves its answer unread. Throws PipeClosed or SessionDetached.
    void post(const std::string& method, const nlohmann::json& params = nlohmann::json::object());
    bool detached() const { return m_detached; }

private:
    DevToolsConnection& m_connection; // outlives every use: a session is dropped with its browser
    std::string m_id;
    EventHandler m_onEvent;
    std::atomic<bool> m_detached{false}; // set under the connection's lock
};

} // namespace kestrova
