#pragma once
// The tricks a page plays on a press of its link, each on a page of its own, and what a browser
// driven through WebDriver classic holds against them. Without a request held back, the press is
// checked at its point just before it is made and judged by the window's address after it:
// - a link whose address changed before the press (on mouseover), or that lies under another
//   element, is never pressed, and nothing is asked of any server;
// - what the page starts at the press itself (an address changed on mousedown, a form that an
//   onclick submits, a redirect of the link to another site) is asked of its server, since
//   nothing can refuse the request; but a page of another site is left at once (back) and never
//   reported as followed, and a page of the link's site is reported as what committed, never as
//   the link's own address.
#include "platform/Browser.h"
#include "LoopbackServer.h"

#include <chrono>
#include <functional>
#include <string>

namespace kestrova::test {

// Serves each trick from `site`, with `elsewhere` as another site, shows its page with `show`,
// reads it, and presses its link at its middle where it is hit, as a visit does: the pointer moved
// there, then followLink. Checks the LinkPress, what each server was asked, and the page the
// window ends on. `limit` bounds each wait.
void CheckPressTricks(Browser& browser, LoopbackServer& site, LoopbackServer& elsewhere,
                      const std::function<void(const std::string&)>& show, std::chrono::seconds limit);

} // namespace kestrova::test
