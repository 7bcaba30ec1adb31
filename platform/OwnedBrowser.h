#pragma once
#include "Browser.h"

namespace kestrova {

// A browser whose processes this program started and owns. Its calls are made from one thread;
// kill() alone may come from another while a call is in flight.
class OwnedBrowser : public Browser {
public:
    // Ends the browser and everything started for it at once, without a word to it: for when the
    // program must end now.
    virtual void terminate() noexcept = 0;
    // Kills the browser's processes and nothing more; a call in flight then fails.
    virtual void kill() noexcept = 0;
};

} // namespace kestrova
