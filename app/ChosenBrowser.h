#pragma once
// The browser of this machine that a run drives, chosen at its first use: a Chromium over its own
// pipe, or Firefox through its WebDriver server. Both backends build on platform/browser/, so the
// choice between them is the composition's.
#include "platform/OwnedBrowser.h"
#include "platform/browser/BrowserChoice.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::app {

class ChosenBrowser final : public OwnedBrowser {
public:
    // A headless Chromium starts with no window (Firefox is asked the same by MOZ_HEADLESS, which
    // PrepareEnvironment sets before any thread starts). `args` (checked already) go to whichever is chosen.
    explicit ChosenBrowser(BrowserSearch search, bool headless = false, std::vector<std::string> args = {});
    ~ChosenBrowser() override;

    // "Web Browser" until one is found.
    std::string name() const override;
    // Throws Failure saying what was looked for when no browser can be driven.
    void ensureAvailable() override;
    bool created() const override { return m_backend && m_backend->created(); }
    void create() override;
    void setAddressBar(bool shown) override { backend().setAddressBar(shown); }
    void setToolBar(bool shown) override { backend().setToolBar(shown); }
    void setStatusBar(bool shown) override { backend().setStatusBar(shown); }
    void setVisible(bool visible) override { backend().setVisible(visible); }
    void navigate(const std::string& address) override { backend().navigate(address); }
    PageSize viewportSize() override { return backend().viewportSize(); }
    void pagePointer(PageInput input, std::int32_t x, std::int32_t y) override { backend().pagePointer(input, x, y); }
    PageView readPage() override { return backend().readPage(); }
    void pageWheel(std::int32_t x, std::int32_t y, std::int32_t deltaY) override { backend().pageWheel(x, y, deltaY); }
    LinkPress followLink(const PageLink& link, std::int32_t x, std::int32_t y) override
    {
        return backend().followLink(link, x, y);
    }
    void goBack() override { backend().goBack(); }
    void undoPageCapture() override
    {
        if (m_backend)
            m_backend->undoPageCapture();
    }
    void quit() override;
    void terminate() noexcept override;
    void kill() noexcept override;

    // For the tests: the backend that drives the chosen browser, null until one is chosen.
    const OwnedBrowser* chosenBackend() const { return m_backend.get(); }

private:
    OwnedBrowser& backend();

    BrowserSearch m_search;
    bool m_headless;
    std::vector<std::string> m_args;
    std::optional<std::optional<BrowserChoice>> m_choice;
    std::unique_ptr<OwnedBrowser> m_backend;
    std::atomic<OwnedBrowser*> m_killable{nullptr}; // the backend, for kill() from another thread
};

} // namespace kestrova::app
