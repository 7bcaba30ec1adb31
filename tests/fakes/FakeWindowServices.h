#pragma once
#include "platform/Failure.h"
#include "platform/WindowServices.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestrova::test {

// Counts yields and runs scripted handlers at chosen yield numbers (1 is the first yield), as a
// click would run nested inside the real yield. Ending the program throws ProgramEnded.
class FakeWindowServices final : public WindowServices {
public:
    struct Message {
        std::string text;
        std::string title;
    };

    void yield() override
    {
        ++m_yields;
        if (onEveryYield)
            onEveryYield(m_yields);
        const auto it = m_at.find(m_yields);
        if (it != m_at.end()) {
            auto handler = std::move(it->second);
            m_at.erase(it);
            handler();
        }
    }
    [[noreturn]] void endProgram() override
    {
        ++ended;
        throw ProgramEnded{};
    }
    void messageBox(std::string_view text, std::string_view title) override
    {
        messages.push_back({std::string(text), std::string(title)});
        log.push_back("message");
    }
    void closeWindow(SecondaryWindow window) override
    {
        closed.push_back(window);
        log.push_back("close");
    }
    void restoreMainWindow() override
    {
        ++restored;
        log.push_back("restore");
    }

    void report(std::string_view line) override { reports.emplace_back(line); }

    void at(std::int64_t yieldNumber, std::function<void()> handler) { m_at[yieldNumber] = std::move(handler); }
    std::int64_t yields() const { return m_yields; }

    std::function<void(std::int64_t)> onEveryYield;
    std::vector<Message> messages;
    std::vector<std::string> reports;
    std::vector<SecondaryWindow> closed;
    std::vector<std::string> log;
    int restored = 0;
    int ended = 0;

private:
    std::int64_t m_yields = 0;
    std::map<std::int64_t, std::function<void()>> m_at;
};

} // namespace kestrova::test
