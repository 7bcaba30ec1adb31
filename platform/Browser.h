#pragma once
#include "Failure.h"

#include <string>

namespace kestrova {

// The browser cannot be used any more: it could not be started, the user closed it, or it no
// longer answers (its session, its driver or its own process is gone). Any other Failure of a
// call is a failure of that one call.
class BrowserGone : public Failure {
public:
    using Failure::Failure;
};

// The one web browser that a run drives. Every call throws Failure when it fails, BrowserGone
// once the browser cannot be used any more.
class Browser {
public:
    virtual ~Browser() = default;
    // The browser's name as the user knows it ("Chromium", "Firefox").
    virtual std::string name() const = 0;
    // Throws Failure saying which browsers and drivers were looked for when none can be driven.
    virtual void ensureAvailable() = 0;
    virtual bool created() const = 0;
    virtual void create() = 0;
    // Sets the start going without waiting for it, so that create() finds the browser ready. A
    // browser that cannot start in the background starts at create() instead.
    virtual void startSoon() {}
    virtual void setAddressBar(bool shown) = 0;
    virtual void setToolBar(bool shown) = 0;
    virtual void setStatusBar(bool shown) = 0;
    virtual void setVisible(bool visible) = 0;
    // Starts loading the address and returns without waiting for the page.
    virtual void navigate(const std::string& address) = 0;
    // Closes the browser and ends everything started for it. Nothing happens before create().
    virtual void quit() = 0;
};

} // namespace kestrova
