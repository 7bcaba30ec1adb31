#pragma once
#include "platform/WindowServices.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrova::test {

// Records what the engine asks of the windows. `onMessage` runs while a message box would be
// open, as a person reading it.
class FakeWindowServices final : public WindowServices {
public:
    struct Message {
        std::string text;
        std::string title;
    };

    void endProgram() override
    {
        ++ended;
        log.push_back("end");
    }
    void messageBox(std::string_view text, std::string_view title) override
    {
        messages.push_back({std::string(text), std::string(title)});
        log.push_back("message");
        if (onMessage)
            onMessage();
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

    std::function<void()> onMessage;
    std::vector<Message> messages;
    std::vector<std::string> reports;
    std::vector<SecondaryWindow> closed;
    std::vector<std::string> log;
    int restored = 0;
    int ended = 0;
};

} // namespace kestrova::test
