#pragma once
#include <chrono>
#include <string>

namespace kestrova {

struct HttpResponse {
    long status = 0;
    std::string body;
};

// The one way the WebDriver client speaks to its server, so that the command sequence can be
// checked without a browser. Throws Failure when no response comes (refused, timed out).
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // `method` is GET, POST or DELETE; `body` is sent as JSON with POST.
    virtual HttpResponse request(const std::string& method, const std::string& url, const std::string& body,
                                 std::chrono::milliseconds timeout) = 0;
};

} // namespace kestrova
