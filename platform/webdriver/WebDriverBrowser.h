#pragma once
// A web browser driven through W3C WebDriver, in a session of its own on a WebDriver server: the
// commands a run sends it, and how their failures tell a browser that is gone from one call that
// failed. Its two forms differ in where the server runs: LocalWebDriverBrowser starts it and its
// browser on this machine, RemoteWebDriverBrowser talks to one elsewhere that runs already.
#include "HttpClient.h"
#include "SessionRequest.h"
#include "WebDriverClient.h"
#include "platform/OwnedBrowser.h"
#include "platform/browser/BrowserChoice.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

class WebDriverBrowser : public OwnedBrowser {
public:
    ~WebDriverBrowser() override = default;
    WebDriverBrowser(const WebDriverBrowser&) = delete;
    WebDriverBrowser& operator=(const WebDriverBrowser&) = delete;

    bool created() const final { return m_client.has_value(); }
    void setAddressBar(bool shown) final;
    void setToolBar(bool shown) final;
    void setStatusBar(bool shown) final;
    void setVisible(bool visible) final;
    void navigate(const std::string& address) final;
    // Deletes the session, then ends whatever was started for it, even when the delete fails.
    void quit() final;
    // A pointer inside the page through W3C Actions: the viewport without its scroll bars, and a
    // mouse whose moves and button reach the page as the person's own input.
    PageSize viewportSize() final;
    void pagePointer(PageInput input, std::int32_t x, std::int32_t y) final;
    // The page read by a script run in it, and a wheel of W3C Actions turned over it.
    PageView readPage() final;
    void pageWheel(std::int32_t x, std::int32_t y, std::int32_t deltaY) final;
    // WebDriver cannot hold a request back: the point is hit-tested by a script in the page just
    // before the press, and where the press led is read from the window's address after it. A page
    // of another site is left at once and never reported as followed, though its request was made.
    LinkPress followLink(const PageLink& link, std::int32_t x, std::int32_t y) final;
    void goBack() final;
    // By a script in the page and an Escape of W3C Actions; a window that the page's full screen
    // took is set back by the standard "set window rect", which leaves full screen first.
    void undoPageCapture() final;

    // How long a press waits for the window's address to change, and how often it looks.
    static constexpr std::chrono::milliseconds kFollowLimit{5000};
    static constexpr std::chrono::milliseconds kFollowStep{200};

    // For the tests: a shorter wait for a press that leads nowhere.
    void setFollowLimit(std::chrono::milliseconds limit) { m_followLimit = limit; }
    // For the tests: the session's id and the capabilities its server gave, empty before create().
    const std::string& sessionId() const { return m_sessionId; }
    const nlohmann::json& capabilities() const { return m_capabilities; }

protected:
    explicit WebDriverBrowser(std::unique_ptr<HttpClient> http);

    // The session's browser, whose family decides how its window is brought back.
    virtual BrowserFamily family() const = 0;
    // Throws BrowserGone when `failure` came from a browser that cannot be used any more: the
    // server says so, or the session, asked, keeps no window. A form adds what it knows besides.
    virtual void throwIfGone(const Failure& failure);
    // Whether `failure` says by itself that the session is gone: the server's word, or a
    // connection refused or dropped.
    static bool SaysGone(const Failure& failure);

    // Makes the session on the server at `baseUrl`, asking for what `request` gives. Throws
    // Failure when the server makes none.
    void openSession(const std::string& baseUrl, const std::function<nlohmann::json(PromptAnswers)>& request);
    // Forgets the session without a word to its server.
    void forgetSession() noexcept;
    // Whether the session was deleted already, from another thread, so that quit() only forgets it.
    virtual bool sessionEnded() const { return false; }
    HttpClient& http() { return *m_http; }

private:
    WebDriverClient& client();
    nlohmann::json session(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr);
    // The value of a function body run in the page, with no arguments.
    nlohmann::json execute(const std::string& script);
    // The address of the document the window shows now.
    std::string currentAddress();
    std::vector<std::string> windowHandles();
    void closeWindowsOpenedSince(const std::vector<std::string>& before);
    void requireBars(bool shown, const char* bar);
    bool switchToAnyWindow();

    std::unique_ptr<HttpClient> m_http;
    std::optional<WebDriverClient> m_client;
    std::string m_sessionId;
    nlohmann::json m_capabilities;
    std::chrono::milliseconds m_followLimit = kFollowLimit;
};

} // namespace kestrova
