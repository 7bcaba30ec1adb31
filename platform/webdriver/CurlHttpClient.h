#pragma once
#include "HttpClient.h"

#include <memory>

typedef void CURL;

namespace kestrova {

// libcurl, one handle for every request, each with its own timeout. Loopback only: no proxy.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    HttpResponse request(const std::string& method, const std::string& url, const std::string& body,
                         std::chrono::milliseconds timeout) override;

private:
    struct Cleanup {
        void operator()(CURL* handle) const noexcept;
    };
    std::unique_ptr<CURL, Cleanup> m_handle;
};

} // namespace kestrova
