#pragma once
// The browser's side of the two pipes of a DevTools conversation, played by a test: it reads the
// NUL-ended commands that the program sends and writes answers and events back.
#include "platform/process/ChildProcess.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kestrova::test {

// One message as it goes over the pipe.
inline std::string Message(const nlohmann::json& message) { return message.dump() + std::string(1, '\0'); }

class ScriptedPipe {
public:
    ScriptedPipe()
    {
        int commands[2];
        int messages[2];
        EXPECT_EQ(::pipe2(commands, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(messages, O_CLOEXEC), 0);
        m_commands = Fd(commands[0]);
        m_toProgram = Fd(commands[1]);
        m_fromProgram = Fd(messages[0]);
        m_messages = Fd(messages[1]);
    }

    // The program's two ends: commands are written to the first, messages read from the second.
    std::pair<Fd, Fd> programEnds() { return {std::move(m_toProgram), std::move(m_fromProgram)}; }

    // The next command the program sent; nothing when none came whole within `limit` or the
    // program closed its end. A command cut short by the limit is kept for the next call.
    std::optional<nlohmann::json> command(std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string& text = m_partial;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd readable{m_commands.get(), POLLIN, 0};
            char c = 0;
            if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0
                || ::read(m_commands.get(), &c, 1) != 1)
                return std::nullopt;
            if (c == '\0')
                return nlohmann::json::parse(std::exchange(text, {}));
            text.push_back(c);
        }
    }
    // Whole messages from any thread: an answer and an event never interleave. Once the browser
    // has ended, what it would have said goes nowhere.
    void write(const std::string& bytes)
    {
        std::lock_guard lock(m_writing);
        if (m_messages.get() < 0)
            return;
        EXPECT_EQ(::write(m_messages.get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void send(const nlohmann::json& message) { write(Message(message)); }
    void event(const std::string& method, const nlohmann::json& params, const std::string& session = {})
    {
        nlohmann::json message{{"method", method}, {"params", params}};
        if (!session.empty())
            message["sessionId"] = session;
        send(message);
    }
    // The browser ends.
    void closeEnd()
    {
        std::lock_guard lock(m_writing);
        m_messages.reset();
    }

private:
    Fd m_commands;
    std::string m_partial;
    Fd m_messages;
    Fd m_toProgram;
    Fd m_fromProgram;
    std::mutex m_writing;
};

} // namespace kestrova::test
