#include "DevToolsSession.h"

namespace kestrova {

DevToolsSession::DevToolsSession(Key, DevToolsConnection& connection, std::string id, EventHandler onEvent)
    : m_connection(connection), m_id(std::move(id)), m_onEvent(std::move(onEvent))
{
}

nlohmann::json DevToolsSession::call(const std::string& method, const nlohmann::json& params,
                                     std::chrono::milliseconds limit)
{
    return m_connection.exchange(method, params, m_id, limit, this);
}

void DevToolsSession::post(const std::string& method, const nlohmann::json& params)
{
    // Nobody reads the answer, so a target that goes right after this check changes nothing.
    if (m_detached)
        throw SessionDetached(method + ": the page it was sent to has gone.");
    m_connection.post(method, params, m_id);
}

} // namespace kestrova
