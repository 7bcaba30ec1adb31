#pragma once
#include "HttpClient.h"
#include "platform/Failure.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace kestrova {

// A WebDriver command that failed. Carries what a report needs: the command, the URL, the HTTP
// status and the WebDriver `error` string, which is what the caller decides on.
class WebDriverError : public Failure {
public:
    WebDriverError(std::string command, std::string url, long status, std::string error, const std::string& message);
    const std::string& error() const noexcept { return m_error; }
    long status() const noexcept { return m_status; }

private:
    std::string m_command;
    std::string m_url;
    long m_status;
    std::string m_error;
};

// The JSON layer of W3C WebDriver over an HttpClient.
class WebDriverClient {
public:
    static constexpr std::chrono::seconds kNewSessionTimeout{60};
    static constexpr std::chrono::seconds kCommandTimeout{15};

    WebDriverClient(HttpClient& http, std::string baseUrl);

    // Returns the response's "value". Throws WebDriverError when the response carries an error,
    // or when it is no WebDriver answer at all; Failure when no response comes.
    nlohmann::json call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
                        std::chrono::milliseconds timeout = kCommandTimeout);

    const std::string& baseUrl() const { return m_baseUrl; }

private:
    HttpClient& m_http;
    std::string m_baseUrl;
};

} // namespace kestrova
