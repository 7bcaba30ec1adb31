#pragma once
// The switches that every Chromium the program drives starts with, whichever way it is driven.
// They keep a run safe and quiet, so they are written once, here.
#include <string>
#include <vector>

namespace kestrova {

// A normal window with its bars (no kiosk, no app mode), making no connections of its own at start
// and keeping no passwords in the desktop's keyring; its popup blocker stays on. Without its
// sandbox when `asRoot`, where it refuses to start with it.
std::vector<std::string> ChromiumFlags(bool asRoot);

} // namespace kestrova
