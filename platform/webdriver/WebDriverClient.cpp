/*
 * Sends one WebDriver command over the HttpClient and turns the answer into either its "value" or
 * a thrown WebDriverError. An answer passes three checks in turn: it must be a JSON object with a
 * "value", that value must carry no error, and the HTTP status must be a success. A Failure thrown
 * by the HttpClient when no response comes passes through untouched.
 */
#include "WebDriverClient.h"

namespace kestrova {

namespace {

std::string Describe(const std::string& command, const std::string& url, long status, const std::string& error,
                     const std::string& message)
{
    // Browsers append long stack traces and session details after the first line.
    const std::string firstLine = message.substr(0, message.find('\n'));
    return "WebDriver " + command + " " + url + " failed: " + error + " (HTTP " + std::to_string(status) + ")"
           + (firstLine.empty() ? "" : ": " + firstLine);
}

} // namespace

// The base class is initialised first, so Describe reads the strings before they are moved into
// the members.
WebDriverError::WebDriverError(std::string command, std::string url, long status, std::string error,
                               const std::string& message)
    : Failure(Describe(command, url, status, error, message)), m_command(std::move(command)), m_url(std::move(url)),
      m_status(status), m_error(std::move(error))
{
}

// The HttpClient is held by reference and must outlive this client and its copies.
WebDriverClient::WebDriverClient(HttpClient& http, std::string baseUrl) : m_http(http), m_baseUrl(std::move(baseUrl)) {}

nlohmann::json WebDriverClient::call(const std::string& method, const std::string& path, const nlohmann::json& body,
                                     std::chrono::milliseconds timeout)
{
    const std::string url = m_baseUrl + path;
    // Text that is not valid UTF-8 must still go out rather than throw inside the JSON writer.
    const std::string payload =
        method == "POST" ? (body.is_null() ? nlohmann::json::object() : body)
                               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                         : std::string();
    // A POST without a body still sends "{}", while other methods send an empty payload and ignore
    // `body`.
    const HttpResponse response = m_http.request(method, url, payload, timeout);

    // With exceptions off, bad JSON gives a discarded value, tested next.
    const auto parsed = nlohmann::json::parse(response.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("value"))
        throw WebDriverError(method, url, response.status, "no WebDriver answer",
                             response.body.substr(0, 200));
    const auto& value = parsed["value"];
    // Tested before the status, so that callers get the server's own error string whatever the
    // HTTP status.
    if (value.is_object() && value.contains("error") && value["error"].is_string()) {
        const auto message = value.value("message", std::string());
        throw WebDriverError(method, url, response.status, value["error"].get<std::string>(), message);
    }
    if (response.status < 200 || response.status > 299)
        throw WebDriverError(method, url, response.status, "unknown error", "an error status without an error");
    return value;
}

} // namespace kestrova
