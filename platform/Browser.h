#pragma once
#include "Failure.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

// The browser cannot be used any more: it could not be started, the user closed it, or it no
// longer answers (its session, its driver or its own process is gone). Any other Failure of a
// call is a failure of that one call.
class BrowserGone : public Failure {
public:
    using Failure::Failure;
};

// The browser could not be started at all, or its server refused to make a session: nothing was
// turned off, and what stood in the way is what the person must learn (a folder that could not be
// made, credentials refused).
class BrowserNotStarted : public BrowserGone {
public:
    using BrowserGone::BrowserGone;
};

// No answer came from where the browser runs. A server that refused or dropped the connection, or
// whose host is unknown, cannot be reached; one that was slow (timed out) may still be there. A
// server elsewhere may come back, so this is the failure of one call, not a browser that is gone.
class NoResponse : public Failure {
public:
    NoResponse(const std::string& what, bool timedOut) : Failure(what), m_timedOut(timedOut) {}
    bool timedOut() const noexcept { return m_timedOut; }

private:
    bool m_timedOut;
};

// A size in the CSS pixels of a page.
struct PageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A box in CSS pixels relative to the top-left of the viewport, as a page reports an element's:
// negative or beyond the viewport when the page must scroll to show it.
struct PageBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

enum class LinkHit { NotInView, Hit, Covered };

// One link of a page as the page reports it.
struct PageLink {
    std::string href;     // resolved against the page's address
    std::string rawHref;  // the attribute's text as written
    std::string target;   // the target attribute's text
    bool hasDownload = false;
    PageBox box;
    bool visible = false; // rendered, not hidden by style
    // For a link in the viewport: whether a point of it is the topmost element there, as a press
    // finds it, and the part of its box around that point; nothing is known of a link out of view.
    LinkHit hit = LinkHit::NotInView;
    PageBox hitBox;
};

// Where pressing a link led, as the browser saw it: the address its main frame committed, or why
// nothing was followed, in words for a status line.
struct LinkPress {
    bool followed = false;
    std::string address;
    std::string why;
};

// What a reader of the run's page needs of it at one moment: where it is, how much of it shows,
// and what could be followed from it.
struct PageView {
    std::string address; // the document's own address now (after any redirect or followed link)
    PageSize viewport;
    std::vector<PageLink> links; // the page's <a href> and <area href> elements, in document order
};

// What a pointer inside a page does: move, or press or release its left button.
enum class PageInput { Move, Press, Release };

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

    // A pointer inside the run's page, for a browser that is not on this display's screen. Both
    // throw Failure where the browser has none.
    // The size of the page's viewport.
    virtual PageSize viewportSize() { throw Failure(name() + " cannot move a pointer inside its page."); }
    // Moves the pointer to (x, y), CSS pixels from the viewport's top-left corner, or presses or
    // releases its left button there, as the person's own input.
    virtual void pagePointer(PageInput /*input*/, std::int32_t /*x*/, std::int32_t /*y*/)
    {
        throw Failure(name() + " cannot move a pointer inside its page.");
    }
    // The run's page as it is now, read by a script in the page. At most kMostPageLinks links.
    virtual PageView readPage() { throw Failure(name() + " cannot read its page."); }
    // Turns the page's mouse wheel at (x, y), CSS pixels from the viewport's top-left corner, by
    // `deltaY` CSS pixels (positive scrolls down), as the person's own input.
    virtual void pageWheel(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*deltaY*/)
    {
        throw Failure(name() + " cannot turn a mouse wheel inside its page.");
    }
    // Presses and releases the page's pointer at (x, y) to follow `link`, read earlier from the
    // page, and waits a few seconds for where it leads. The press is made only when the link,
    // with the same address, is what lies at the point then; the link's own page, by GET, and its
    // redirects within its origin are the only pages the press may load in the run's window.
    virtual LinkPress followLink(const PageLink& /*link*/, std::int32_t /*x*/, std::int32_t /*y*/)
    {
        throw Failure(name() + " cannot follow a link inside its page.");
    }
    // Shows the page before the one shown now in the run's window, as its Back button would.
    virtual void goBack() { throw Failure(name() + " cannot go back."); }
    // Ends the run's page's full screen and pointer lock, and brings a browser window that the
    // page's full screen took back to its normal state; returns once they are undone. Made before
    // every blind click: a page in full screen covers the screen, and one with the pointer locked
    // takes every click on one spot, until the next site change. A browser that has not started,
    // or has no page, has nothing to undo.
    virtual void undoPageCapture() {}
};

// A page with more links than this is read as its first ones: enough for any reader's choice, and
// a bound on what a hostile page can make the program hold.
inline constexpr std::size_t kMostPageLinks = 2000;

} // namespace kestrova
