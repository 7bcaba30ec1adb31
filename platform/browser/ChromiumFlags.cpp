#include "ChromiumFlags.h"

namespace kestrova {

std::vector<std::string> ChromiumFlags(bool asRoot)
{
    std::vector<std::string> flags = {"--no-first-run",         "--no-default-browser-check",
                                      "--disable-background-networking", "--disable-component-update",
                                      "--disable-sync",         "--disable-default-apps",
                                      "--password-store=basic"};
    if (asRoot)
        flags.emplace_back("--no-sandbox");
    return flags;
}

} // namespace kestrova
