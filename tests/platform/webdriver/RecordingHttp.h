#pragma once
#include "platform/webdriver/DriverService.h"
#include "platform/webdriver/HttpClient.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrova::test {

// Records every request as "METHOD /path body" and answers from a script, per "METHOD /path";
// unscripted requests get a plain success. An answer of status kRefused or kTimedOut is no answer.
class RecordingHttp final : public HttpClient {
public:
    static constexpr long kRefused = -1;
    static constexpr long kTimedOut = -2;

    explicit RecordingHttp(std::string base) : m_base(std::move(base)) {}

    HttpResponse request(const std::string& method, const std::string& url, const std::string& body,
                         std::chrono::milliseconds timeout) override
    {
        if (std::exchange(m_cancelled, false))
            throw NoResponse(method + " " + url + ": cancelled", false);
        const std::string path = url.substr(m_base.size());
        calls.push_back(method + " " + path + (body.empty() ? "" : " " + body));
        timeouts.push_back(timeout);
        auto& queue = answers[method + " " + path];
        if (queue.empty())
            return {200, R"({"value":null})"};
        auto answer = queue.front();
        if (queue.size() > 1)
            queue.pop_front();
        if (answer.status == kRefused || answer.status == kTimedOut)
            throw NoResponse(method + " " + url + ": no answer", answer.status == kTimedOut);
        return answer;
    }

    // The next request is given up unheard, as a cancel with no request in flight does.
    void cancel() noexcept override { m_cancelled = true; }
    void clearCancel() noexcept override { m_cancelled = false; }

    std::vector<std::string> calls;
    std::vector<std::chrono::milliseconds> timeouts;
    std::map<std::string, std::deque<HttpResponse>> answers;

private:
    std::string m_base;
    bool m_cancelled = false;
};

// A driver whose processes run as long as `alive` says.
class FakeDriver final : public DriverService {
public:
    FakeDriver(int& terminations, const bool& alive) : m_terminations(terminations), m_alive(alive) {}
    const std::string& baseUrl() const override { return m_url; }
    void terminate() noexcept override { ++m_terminations; }
    pid_t processGroup() const override { return -1; }
    bool alive() override { return m_alive; }
    std::string lastLines() const override { return lines; }

    std::string lines; // what the server and its browser last wrote

private:
    std::string m_url = "http://127.0.0.1:4444";
    int& m_terminations;
    const bool& m_alive;
};

} // namespace kestrova::test
