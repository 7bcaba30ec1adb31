#pragma once
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrova::test {

// A web server on 127.0.0.1 that answers every GET with a small page and records the request
// lines ("GET /page1").
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const;
    // What `path` is answered with from now on, instead of the small page: `html`, with any
    // further header lines ("Content-Disposition: attachment\r\n").
    void setPage(const std::string& path, const std::string& html, const std::string& headers = {});
    // `path` is answered from now on with a redirect (302) to `location`.
    void setRedirect(const std::string& path, const std::string& location);
    // The request lines so far, each without its protocol: "GET /page1", "POST /form".
    std::vector<std::string> requests() const;
    // True once a request for `path` has come in.
    bool waitFor(const std::string& path, std::chrono::seconds limit);

private:
    void serve();

    int m_listen = -1;
    int m_stop[2] = {-1, -1};
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_requests;
    struct Page {
        std::string html;
        std::string headers;
        std::string status = "200 OK";
    };
    std::map<std::string, Page> m_pages;
    std::thread m_thread;
};

} // namespace kestrova::test
