#pragma once
// The local site of linked pages (tests/data/reading-site) served by a LoopbackServer, and the one
// check that each backend's browser passes on it: its page read for its links, its wheel turned,
// and a link followed by the page's own pointer.
#include "LoopbackServer.h"

#include "platform/Browser.h"

#include <chrono>
#include <functional>
#include <string>

namespace kestrova::test {

// Every file of the site, at "/" + its name.
void ServeReadingSite(LoopbackServer& server);

// The site's start page shown with `show`, then: readPage reports its address, viewport and every
// link with what rules it in or out; pageWheel scrolls it with trusted wheel events, down and back
// up; and a press and release of pagePointer inside a link of the site follows it with a trusted
// click, and nothing else is ever asked of the server. `limit` bounds each wait.
void CheckReadingTheSite(Browser& browser, LoopbackServer& server, const std::function<void(const std::string&)>& show,
                         std::chrono::seconds limit);

} // namespace kestrova::test
