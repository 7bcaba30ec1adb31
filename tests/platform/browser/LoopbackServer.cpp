/*
 * Answers HTTP requests on a thread of its own while the test drives a browser. The constructor
 * binds the sockets and starts serve(), which loops until the destructor writes to a pipe. The
 * pages and the recorded requests are shared between the two sides under one mutex, and waitFor()
 * sleeps on a condition variable that serve() signals. A request is recorded before its answer
 * goes out, so a browser that shows a page has its request in the list. A page is looked up when
 * the request comes in, so it must be set before the browser asks.
 */
#include "LoopbackServer.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kestrova::test {

LoopbackServer::LoopbackServer()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so bind picks a free one and getsockname writes it back here.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::pipe2(m_stop, O_CLOEXEC) != 0)
        throw std::runtime_error("the loopback web server cannot listen");
    m_port = ntohs(address.sin_port);
    // Started last, as serve() reads both the listening socket and the pipe.
    m_thread = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer()
{
    const char stop = 's';
    // The byte ends a waiting poll at once; the descriptors close only after the join, as serve()
    // still uses them.
    [[maybe_unused]] const auto written = ::write(m_stop[1], &stop, 1);
    m_thread.join();
    ::close(m_listen);
    ::close(m_stop[0]);
    ::close(m_stop[1]);
}

std::string LoopbackServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackServer::setPage(const std::string& path, const std::string& html, const std::string& headers)
{
    std::lock_guard lock(m_mutex);
    // The whole entry is replaced, so a path that was a redirect gets the default status "200 OK"
    // back.
    m_pages[path] = {html, headers};
}

void LoopbackServer::setRedirect(const std::string& path, const std::string& location)
{
    std::lock_guard lock(m_mutex);
    m_pages[path] = {"", "Location: " + location + "\r\n", "302 Found"};
}

std::vector<std::string> LoopbackServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool LoopbackServer::waitFor(const std::string& path, std::chrono::seconds limit)
{
    std::unique_lock lock(m_mutex);
    // A request recorded before the call counts too. The whole line must match: "/page1" is not
    // met by "GET /page1?a=1".
    return m_arrived.wait_for(lock, limit, [&] {
        return std::find(m_requests.begin(), m_requests.end(), "GET " + path) != m_requests.end();
    });
}

void LoopbackServer::serve()
{
    // Browsers open spare connections and leave them idle, so every connection is polled.
    std::map<int, std::string> clients;
    while (true) {
        std::vector<pollfd> fds = {{m_stop[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const auto& [fd, text] : clients)
            fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 1000) < 0)
            continue;
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                clients[client];
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            const int fd = fds[i].fd;
            char buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // Text gathers over several reads until the blank line that ends the headers; a closed
            // or failed connection is dropped unanswered.
            auto& text = clients[fd];
            if (n > 0)
                text.append(buffer, static_cast<std::size_t>(n));
            if (n > 0 && text.find("\r\n\r\n") == std::string::npos)
                continue;
            if (n > 0) {
                const std::string line = text.substr(0, text.find("\r\n"));
                std::string page = "<!doctype html><title>Kestrova test page</title><p>" + line;
                std::string headers;
                std::string status = "200 OK";
                {
                    std::lock_guard lock(m_mutex);
                    // For "GET /page1 HTTP/1.1" the spaces are at 3 and 10: "GET /page1" is
                    // recorded, and the path is the 6 characters from 4.
                    m_requests.push_back(line.substr(0, line.rfind(' ')));
                    const auto path = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
                    if (const auto it = m_pages.find(path); it != m_pages.end()) {
                        page = it->second.html;
                        headers = it->second.headers;
                        status = it->second.status;
                    }
                }
                m_arrived.notify_all();
                const std::string response = "HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: "
                                             + std::to_string(page.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + page;
                // MSG_NOSIGNAL keeps a browser that has hung up from ending the test process with
                // SIGPIPE.
                [[maybe_unused]] const auto sent = ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
            }
            ::close(fd);
            // The kernel reuses descriptor numbers, so text left here would be put before the next
            // connection's request.
            clients.erase(fd);
        }
    }
    for (const auto& [fd, text] : clients)
        ::close(fd);
}

} // namespace kestrova::test
