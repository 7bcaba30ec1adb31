#pragma once
// What the tests of the real browsers share: whether anything of a browser is left.
#include "platform/Browser.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kestrova::test {

// Any process still running from the group, or naming the browser's temporary folder.
std::vector<std::string> Leftovers(pid_t group, const std::filesystem::path& folder);
// Waits a while for Leftovers to be empty.
bool NothingLeft(pid_t group, const std::filesystem::path& folder);

// A port of 127.0.0.1 that was free a moment ago, for a server a test starts.
int FreeLoopbackPort();

// The sockets that processes of the group listen on: "tcp <local address>", "unix <path>" (an
// abstract name starts with "@").
std::vector<std::string> ListeningSockets(pid_t group);

// The desktop's launchers (xdg-open, xdg-email, gio) first on this process's PATH while it lives,
// each recording what it was given, so that a launch that should never happen shows.
class RecordingLaunchers {
public:
    RecordingLaunchers();
    ~RecordingLaunchers();
    RecordingLaunchers(const RecordingLaunchers&) = delete;
    RecordingLaunchers& operator=(const RecordingLaunchers&) = delete;
    // What the launchers were given, a line a launch; empty when none was made.
    std::string launched() const;

private:
    std::filesystem::path m_folder;
    std::string m_oldPath;
};

// Passes every call on and counts the calls of quit().
class QuitCounter final : public Browser {
public:
    explicit QuitCounter(Browser& inner) : m_inner(inner) {}
    std::string name() const override { return m_inner.name(); }
    void ensureAvailable() override { m_inner.ensureAvailable(); }
    bool created() const override { return m_inner.created(); }
    void create() override { m_inner.create(); }
    void setAddressBar(bool v) override { m_inner.setAddressBar(v); }
    void setToolBar(bool v) override { m_inner.setToolBar(v); }
    void setStatusBar(bool v) override { m_inner.setStatusBar(v); }
    void setVisible(bool v) override { m_inner.setVisible(v); }
    void navigate(const std::string& address) override { m_inner.navigate(address); }
    void quit() override
    {
        ++quits;
        m_inner.quit();
    }
    int quits = 0;

private:
    Browser& m_inner;
};

} // namespace kestrova::test
