/*
 * Test doubles for the WebDriver layer: an HTTP client that answers from prepared queues and logs
 * its requests, and a driver service that counts its terminations. A test fills answers beforehand
 * and reads calls and timeouts afterwards.
 */
#pragma once
#include "platform/webdriver/DriverService.h"
#include "platform/webdriver/HttpClient.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace kestrova::test {

// Records every request as "METHOD /path body" and answers from a script, per "METHOD /path";
// unscripted requests get a plain success.
class RecordingHttp final : public HttpClient {
public:
    explicit RecordingHttp(std::string base) : m_base(std::move(base)) {}

    HttpResponse request(const std::string& method, const std::string& url, const std::string& body,
                         std::chrono::milliseconds timeout) override
    {
        // The url must begin with the base given to the constructor; the base is cut off by length
        // and not compared.
        const std::string path = url.substr(m_base.size());
        calls.push_back(method + " " + path + (body.empty() ? "" : " " + body));
        timeouts.push_back(timeout);
        // The key leaves out the body, so requests that differ only there share one queue.
        auto& queue = answers[method + " " + path];
        if (queue.empty())
            return {200, R"({"value":null})"};
        auto answer = queue.front();
        // The last answer stays and repeats: a queue of A and B gives A, B, B and so on.
        if (queue.size() > 1)
            queue.pop_front();
        return answer;
    }

    std::vector<std::string> calls;
    std::vector<std::chrono::milliseconds> timeouts;
    std::map<std::string, std::deque<HttpResponse>> answers;

private:
    std::string m_base;
};

// A driver that is "running" until terminated.
class FakeDriver final : public DriverService {
public:
    // Counts into the caller's int, which must outlive the driver and can be read after it is
    // gone.
    explicit FakeDriver(int& terminations) : m_terminations(terminations) {}
    const std::string& baseUrl() const override { return m_url; }
    void terminate() noexcept override { ++m_terminations; }
    pid_t processGroup() const override { return -1; }

private:
    std::string m_url = "http://127.0.0.1:4444";
    int& m_terminations;
};

} // namespace kestrova::test
