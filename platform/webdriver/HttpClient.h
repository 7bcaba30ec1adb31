#pragma once
#include "platform/Browser.h"

#include <chrono>
#include <string>

namespace kestrova {

struct HttpResponse {
    long status = 0;
    std::string body;
};

// The one way the WebDriver client speaks to its server, so that the command sequence can be
// checked without a browser. Throws NoResponse when no response comes.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // `method` is GET, POST or DELETE; `body` is sent as JSON with POST.
    virtual HttpResponse request(const std::string& method, const std::string& url, const std::string& body,
                                 std::chrono::milliseconds timeout) = 0;
    // From any thread: the request in flight, or else the next one, ends at once with NoResponse.
    virtual void cancel() noexcept {}
    // Forgets a cancel that no request has met yet.
    virtual void clearCancel() noexcept {}
};

} // namespace kestrova
