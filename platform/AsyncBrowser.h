#pragma once
#include "Browser.h"

#include <exception>
#include <functional>

namespace kestrova {

// The one web browser of the program as a run reaches it: each request is carried out on the
// synchronous Browser away from the caller's thread, in the order the requests were made, and its
// answer comes back later, on the caller's thread, from its event loop.
class AsyncBrowser {
public:
    // Runs away from the caller's thread; what it throws is the request's failure.
    using Work = std::function<void(Browser&)>;
    // Runs on the caller's thread with the failure of the work, or null when it succeeded.
    using Done = std::function<void(std::exception_ptr failure)>;

    virtual ~AsyncBrowser() = default;
    // Returns at once. Neither `work` nor `done` runs once this object is gone.
    virtual void request(Work work, Done done) = 0;
};

} // namespace kestrova
