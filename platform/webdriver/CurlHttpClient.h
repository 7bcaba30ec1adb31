#pragma once
#include "HttpClient.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

typedef void CURL;

namespace kestrova {

// libcurl, one handle for every request, each with its own timeout.
class CurlHttpClient final : public HttpClient {
public:
    // How long a connection may take to open, within a request's own limit.
    static constexpr std::chrono::seconds kConnectLimit{5};
    // No answer of a WebDriver server comes near this (no screenshots are asked for): a server
    // that streams without end must not fill the memory.
    static constexpr std::size_t kAnswerLimit = 8 * 1024 * 1024;

    struct Remote {
        // Sent with each request as HTTP basic authentication when either is set.
        std::string user;
        std::string password;
        // A server on this machine's loopback is reached directly, whatever proxy is named.
        bool loopback = false;
    };

    // Loopback only: plain http, no proxy.
    CurlHttpClient();
    // A server elsewhere: http or https, through the proxy the environment names, if any.
    explicit CurlHttpClient(Remote remote);
    HttpResponse request(const std::string& method, const std::string& url, const std::string& body,
                         std::chrono::milliseconds timeout) override;
    void cancel() noexcept override { m_cancel = true; }
    void clearCancel() noexcept override { m_cancel = false; }

private:
    struct Cleanup {
        void operator()(CURL* handle) const noexcept;
    };
    std::unique_ptr<CURL, Cleanup> m_handle;
    bool m_remote = false;
    Remote m_credentials;
    std::atomic<bool> m_cancel{false};
};

} // namespace kestrova
