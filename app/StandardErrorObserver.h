#pragma once
// What of a run with a window goes to standard error: whatever needs no answer and has no box to
// show it, so that it holds nothing up.
#include "platform/StandardError.h"
#include "run/RunObserver.h"

namespace kestrova::app {

// Each event skipped with no box to blame (the window marks a box that was) and the note about
// the list file, one line each.
class StandardErrorObserver final : public RunObserver {
public:
    void eventSkipped(const SkippedEvent& skipped) override
    {
        if (skipped.box.empty())
            SayOnStandardError(SkippedLine(skipped));
    }
    void noteMade(std::string_view note) override { SayOnStandardError(note); }
};

} // namespace kestrova::app
