#pragma once
#include "platform/Browser.h"
#include "platform/Failure.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrova::test {

// Records every call; `failFrom` makes every call after that many calls fail, as a browser whose
// window the user has closed; a call that starts with `failingCall` fails on its own, as a page
// that does not load.
class RecordingBrowser final : public Browser {
public:
    std::string name() const override { return "Chromium"; }
    void ensureAvailable() override
    {
        if (!unavailableReason.empty())
            throw Failure(unavailableReason);
    }
    bool created() const override { return m_created; }
    void create() override
    {
        if (!notStartedReason.empty())
            throw BrowserNotStarted(notStartedReason);
        record("create"), m_created = true;
    }
    void startSoon() override { ++startsSoon; }
    void setAddressBar(bool v) override { record(std::string("AddressBar ") + (v ? "on" : "off")); }
    void setToolBar(bool v) override { record(std::string("ToolBar ") + (v ? "on" : "off")); }
    void setStatusBar(bool v) override { record(std::string("StatusBar ") + (v ? "on" : "off")); }
    void setVisible(bool v) override { record(std::string("Visible ") + (v ? "on" : "off")); }
    void navigate(const std::string& address) override { record("navigate " + address); }
    void quit() override { record("quit"); }

    // The page's reader: "viewport", "read", "wheel X,Y DY", "move X,Y", "press X,Y", "release X,Y",
    // "back", "undo capture".
    PageSize viewportSize() override
    {
        record("viewport");
        return viewport;
    }
    PageView readPage() override
    {
        record("read");
        if (views.empty())
            throw Failure("no page to read");
        return views[nextView++ % views.size()];
    }
    void pageWheel(std::int32_t x, std::int32_t y, std::int32_t deltaY) override
    {
        record("wheel " + At(x, y) + " " + std::to_string(deltaY));
    }
    void pagePointer(PageInput input, std::int32_t x, std::int32_t y) override
    {
        const char* what = input == PageInput::Move ? "move " : input == PageInput::Press ? "press " : "release ";
        record(what + At(x, y));
    }

    // A press follows its link, with the link's own address committed, unless `pressed` says
    // otherwise.
    LinkPress followLink(const PageLink& link, std::int32_t x, std::int32_t y) override
    {
        record("press " + At(x, y));
        record("release " + At(x, y));
        return pressed ? pressed(link) : LinkPress{true, link.href, {}};
    }
    void goBack() override { record("back"); }
    void undoPageCapture() override { record("undo capture"); }

    std::vector<std::string> calls;
    PageSize viewport{1000, 800};
    std::function<LinkPress(const PageLink& link)> pressed;
    // What readPage returns, in turn, and again from the first once they are used up.
    std::vector<PageView> views;
    std::size_t nextView = 0;
    int failFrom = -1;
    std::string failingCall;
    int startsSoon = 0;
    std::string unavailableReason;
    std::string notStartedReason; // create() throws BrowserNotStarted with it
    // Told every call as it comes, before it can fail.
    std::function<void(const std::string& call)> onCall;

private:
    static std::string At(std::int32_t x, std::int32_t y) { return std::to_string(x) + "," + std::to_string(y); }
    void record(const std::string& call)
    {
        if (onCall)
            onCall(call);
        if (failFrom >= 0 && static_cast<int>(calls.size()) >= failFrom) {
            calls.push_back(call + " FAILED");
            throw BrowserGone("invalid session id");
        }
        if (!failingCall.empty() && call.rfind(failingCall, 0) == 0) {
            calls.push_back(call + " FAILED");
            throw Failure("timeout: page took too long");
        }
        calls.push_back(call);
    }
    bool m_created = false;
};

} // namespace kestrova::test
