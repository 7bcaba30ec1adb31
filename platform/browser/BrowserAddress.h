#pragma once
#include <string>

namespace kestrova {

// What the browser is sent to for a list entry: an entry without a scheme is a web address, as
// in a browser's address bar, and an empty one a blank page.
std::string BrowserAddress(const std::string& entry);

} // namespace kestrova
