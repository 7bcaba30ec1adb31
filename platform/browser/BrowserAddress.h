#pragma once
#include <string>

namespace kestrova {

// What the browser is sent to for a list entry: the entry, which the list has made a web address,
// and a blank page for an empty one. Throws Failure for anything but an http or https address, so
// that no other kind of address reaches the browser even from a list read wrongly.
std::string BrowserAddress(const std::string& entry);

} // namespace kestrova
