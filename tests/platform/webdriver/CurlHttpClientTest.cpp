// The HTTP client for a server elsewhere, against a raw server of the test's own on 127.0.0.1:
// the credentials travel in the request's header and nowhere else, a server that never answers
// costs no more than the request's limit, an answer that never ends is cut off at a size limit,
// and a cancel ends a request at once, so that the end of
// the browser's worker is not held up by it.
#include "fakes/FakeClock.h"
#include "fakes/FakeScheduler.h"
#include "platform/browser/BackgroundBrowser.h"
#include "platform/process/Wait.h"
#include "platform/webdriver/CurlHttpClient.h"
#include "platform/webdriver/RemoteWebDriverBrowser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace kestrova;
using namespace std::chrono_literals;

namespace {

// How the raw server meets a request.
enum class Reply {
    Success, // a WebDriver success
    Silence, // holds the connection without a word until the server ends
    Endless, // a success whose body never ends
};

// Accepts connections one at a time and keeps each request's head, and replies as it was told.
class RawServer {
public:
    explicit RawServer(Reply reply) : m_reply(reply)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 4);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~RawServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::vector<std::string> heads()
    {
        std::lock_guard lock(m_mutex);
        return m_heads;
    }

private:
    bool readable(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 50) > 0;
    }
    void serve()
    {
        while (!m_stop) {
            if (!readable(m_listen))
                continue;
            const int connection = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            std::string head;
            char buffer[4096];
            while (!m_stop && head.find("\r\n\r\n") == std::string::npos) {
                if (!readable(connection))
                    continue;
                const ssize_t got = ::read(connection, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                head.append(buffer, static_cast<std::size_t>(got));
            }
            {
                std::lock_guard lock(m_mutex);
                m_heads.push_back(head);
            }
            if (m_reply == Reply::Success) {
                const std::string body = R"({"value":null})";
                const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                           + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                [[maybe_unused]] const auto sent = ::write(connection, answer.data(), answer.size());
            } else if (m_reply == Reply::Endless) {
                const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n"
                                         R"({"value":")";
                const std::string more(64 * 1024, 'x');
                bool open = ::send(connection, head.data(), head.size(), MSG_NOSIGNAL) > 0;
                while (!m_stop && open)
                    open = ::send(connection, more.data(), more.size(), MSG_NOSIGNAL) > 0;
            } else {
                while (!m_stop)
                    std::this_thread::sleep_for(20ms);
            }
            ::close(connection);
        }
    }

    Reply m_reply;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_heads;
    std::thread m_thread;
};

} // namespace

TEST(CurlHttpClient, CredentialsGoInTheRequestsHeaderAndInNoFailure)
{
    std::optional<RawServer> server(std::in_place, Reply::Success);
    CurlHttpClient http(CurlHttpClient::Remote{"ann", "s3cret", true});
    EXPECT_EQ(http.request("GET", server->url() + "/status", "", 10s).status, 200);
    CurlHttpClient unauthenticated(CurlHttpClient::Remote{{}, {}, true});
    EXPECT_EQ(unauthenticated.request("GET", server->url() + "/status", "", 10s).status, 200);
    const auto heads = server->heads();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_NE(heads[0].find("\r\nAuthorization: Basic YW5uOnMzY3JldA==\r\n"), std::string::npos) << heads[0];
    EXPECT_EQ(heads[1].find("Authorization"), std::string::npos) << heads[1];

    // Nobody listens on the port of a server that has gone.
    const std::string closed = server->url();
    server.reset();
    try {
        http.request("POST", closed + "/session", "{}", 10s);
        ADD_FAILURE() << "a closed port answered";
    } catch (const NoResponse& e) {
        EXPECT_FALSE(e.timedOut());
        EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("ann"), std::string::npos) << e.what();
    }
}

TEST(CurlHttpClient, AServerThatNeverAnswersCostsTheLimitAndACancelEndsTheWaitAtOnce)
{
    RawServer server(Reply::Silence);
    CurlHttpClient http(CurlHttpClient::Remote{{}, {}, true});
    try {
        http.request("POST", server.url() + "/session/S1/url", "{}", 300ms);
        ADD_FAILURE() << "a silent server answered";
    } catch (const NoResponse& e) {
        EXPECT_TRUE(e.timedOut()) << e.what();
    }

    // A request with a long limit, given up from another thread.
    const auto start = std::chrono::steady_clock::now();
    std::thread canceller([&] {
        std::this_thread::sleep_for(300ms);
        http.cancel();
    });
    EXPECT_THROW(http.request("POST", server.url() + "/session", "{}", 120s), NoResponse);
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);

    // A cancel that met no request ends the next one, unless it was cleared first.
    http.cancel();
    EXPECT_THROW(http.request("GET", server.url() + "/status", "", 300ms), NoResponse);
    http.cancel();
    http.clearCancel();
    RawServer answering(Reply::Success);
    EXPECT_EQ(http.request("GET", answering.url() + "/status", "", 10s).status, 200);
}

TEST(CurlHttpClient, AnAnswerWithoutEndFailsItsRequestOnceItPassesTheLimit)
{
    RawServer server(Reply::Endless);
    CurlHttpClient http(CurlHttpClient::Remote{{}, {}, true});
    try {
        http.request("GET", server.url() + "/status", "", 60s);
        ADD_FAILURE() << "an endless answer was taken";
    } catch (const NoResponse& failure) {
        ADD_FAILURE() << "taken for a server that is gone: " << failure.what();
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("larger than 8 MB"), std::string::npos) << failure.what();
    }
}

TEST(CurlHttpClient, TheEndOfTheBrowsersWorkerGivesUpASessionThatASilentServerIsStillMaking)
{
    RawServer server(Reply::Silence);
    RemoteWebDriverBrowser::Seams seams;
    seams.http = std::make_unique<CurlHttpClient>(CurlHttpClient::Remote{{}, {}, true});
    seams.endpoint = ParseWebDriverEndpoint(server.url());
    RemoteWebDriverBrowser browser(std::move(seams));
    test::FakeClock clock;
    test::FakeScheduler scheduler{clock};
    std::chrono::steady_clock::time_point ending;
    {
        BackgroundBrowser worker(browser, scheduler);
        worker.request([](Browser& inner) { inner.create(); }, [](std::exception_ptr) {});
        ASSERT_TRUE(WaitUntil(10s, 10ms, [&] { return !server.heads().empty(); }));
        ending = std::chrono::steady_clock::now();
    }
    // Far less than the new session's own limit.
    EXPECT_LT(std::chrono::steady_clock::now() - ending, WebDriverClient::kNewSessionTimeout / 2);
    EXPECT_FALSE(browser.created());
}
